#!/usr/bin/env bash
# Retakes the level-screen pictures under docs/ (offscreen, no display needed).
# Usage: tools/docs_screenshots.sh [crashline binary]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/bin/crashline}
shot() {  # file seconds crashline-options...
  local file=$1 at=$2; shift 2
  local dir; dir=$(mktemp -d)
  "$bin" --headless --autoplay --data-dir "$dir" --language zh --screenshot "docs/$file" --screenshot-at "$at" "$@" \
    >/dev/null 2>&1
  rm -rf "$dir"
  echo "docs/$file"
}
scene_shot() {  # file scene [crashline-options...] (Chinese unless the options say otherwise)
  local file=$1 scene=$2; shift 2
  local dir; dir=$(mktemp -d)
  "$bin" --headless --scene "$scene" --seconds 2 --data-dir "$dir" --language zh --screenshot "docs/$file" "$@" \
    >/dev/null 2>&1
  rm -rf "$dir"
  echo "docs/$file"
}
scene_shot menu.png MenuScene
scene_shot menu_en.png MenuScene --language en
scene_shot garage.png ShowRoom
shot level-story3.png 17.0 --level Story3
shot level-time2.png 16 --level Time2
shot hud_title.png 1.5 --level Story1
shot hud_countdown.png 5.2 --level Story1
shot hud_driving.png 13 --level Story1
shot hud_win.png 34 --level Story1
# A driver at a third of its speed runs out of time on the first timed course.
shot hud_fail.png 56 --level Story2 --autoplay-speed 0.35

# Every car of the catalogue on the first course, at half size.
cars=$(python3 -c 'import json; d=json.load(open("content/Protos/CarCatalogue.json")); print(" ".join(c["components"][0]["fileName"] for c in d["root"]["children"]))')
i=0
for name in $cars; do
  shot "cars/ingame_$name.png" 11 --level Story1 --car "$i" >/dev/null
  /usr/bin/python3 -c 'import sys; from PIL import Image; p=sys.argv[1]; Image.open(p).resize((960, 540), Image.LANCZOS).save(p, optimize=True)' "docs/cars/ingame_$name.png"
  echo "docs/cars/ingame_$name.png"
  i=$((i + 1))
done
