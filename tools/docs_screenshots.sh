#!/usr/bin/env bash
# Retakes every picture under docs/ from the current build: offscreen for most (no display
# needed), in a window under a virtual X server for the windowed one. Each picture starts from a
# fresh data folder, in Chinese unless it says otherwise; menus are reached by pressing their
# buttons (--click PATH@SECONDS), as a player would.
# Usage: tools/docs_screenshots.sh [crashline binary]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/bin/crashline}
consent=SDKManager/TamselSDK/TMSDKCanvas/PrivacyPopUp/Pane/OKButton
plus() { awk "BEGIN { print $1 + $2 }"; }
consented() {  # a fresh data folder of an adult player who agreed to the privacy terms
  local dir; dir=$(mktemp -d)
  "$bin" --headless --data-dir "$dir" --click "$consent@1" --seconds 2 >/dev/null 2>&1
  # The real-name check's only record: the birth date (the check itself takes typed input).
  sqlite3 "$dir/prefs.db" "INSERT OR REPLACE INTO prefs VALUES ('PlayerBir', 2, '1990-01-01')"
  # and who answered the store's own privacy notice and rating prompt (system dialogs, which
  # --click cannot press).
  sqlite3 "$dir/prefs.db" "INSERT OR REPLACE INTO prefs VALUES ('HavePrivacy', 0, 1)"
  sqlite3 "$dir/prefs.db" "INSERT OR REPLACE INTO prefs VALUES ('HaveRate', 0, 1)"
  echo "$dir"
}

shot() {  # file seconds crashline-options... (the automatic driver plays the level)
  local file=$1 at=$2; shift 2
  local dir; dir=$(mktemp -d)
  "$bin" --headless --autoplay --data-dir "$dir" --language zh --screenshot "docs/$file" --screenshot-at "$at" \
    --seconds "$(plus "$at" 0.5)" "$@" >/dev/null 2>&1
  rm -rf "$dir"
  echo "docs/$file"
}
scene_shot() {  # file scene seconds [crashline-options...]: consent given, the publisher layer up
  local file=$1 scene=$2 at=$3; shift 3
  local dir; dir=$(consented)
  "$bin" --headless --scene "$scene" --data-dir "$dir" --language zh --screenshot "docs/$file" \
    --screenshot-at "$at" --seconds "$(plus "$at" 0.5)" "$@" >/dev/null 2>&1
  rm -rf "$dir"
  echo "docs/$file"
}
start_shot() {  # file seconds [crashline-options...]: a plain start of an adult player who agreed before
  local file=$1 at=$2; shift 2
  local dir; dir=$(consented)
  "$bin" --headless --data-dir "$dir" --language zh --screenshot "docs/$file" \
    --screenshot-at "$at" --seconds "$(plus "$at" 0.5)" "$@" >/dev/null 2>&1
  rm -rf "$dir"
  echo "docs/$file"
}

# The start: consent, the boot screen, the channels' own first screens.
dir=$(mktemp -d)
"$bin" --headless --data-dir "$dir" --language zh --screenshot docs/consent.png --screenshot-at 1.2 --seconds 1.5 \
  >/dev/null 2>&1
rm -rf "$dir"
echo docs/consent.png
start_shot boot.png 0.4
start_shot channel_oppo_login.png 6 --channel Oppo --language en
start_shot channel_xiaomi_video.png 9 --channel Xiaomi --language en \
  --click MenuCanvas/TopPanel/CoinVideoButton@7

# The menu and its pages, the garage.
scene_shot menu.png MenuScene 2
scene_shot menu_en.png MenuScene 2 --language en
scene_shot menu_story.png MenuScene 2.5 --click MenuCanvas/ModelPanel/StoryButton@1.5
scene_shot menu_career.png MenuScene 2.5 --click MenuCanvas/ModelPanel/CareerButton@1.5
scene_shot menu_settings.png MenuScene 2.5 --click MenuCanvas/TopPanel/SetButton@1.5
scene_shot garage.png ShowRoom 2
scene_shot garage_sedan.png ShowRoom 2.5 --click Canvas/Page/RightButton@1.5

# Adverts: the demo scene, a rewarded video and an interstitial over it.
scene_shot ads_demo.png AdDemo 2
scene_shot ads_video.png AdDemo 4 --click Canvas/Panel/Reward@2
scene_shot ads_interstitial.png AdDemo 4 --click Canvas/Panel/Interstitial@2
scene_shot ui-test.png UITest 2

# Levels, from the title card to the results.
shot level-story3.png 17.0 --level Story3
shot level-time2.png 16 --level Time2
shot hud_title.png 1.5 --level Story1
shot hud_countdown.png 5.2 --level Story1
shot hud_driving.png 13 --level Story1
shot hud_win.png 34 --level Story1
# A driver at a third of its speed runs out of time on the first timed course.
shot hud_fail.png 56 --level Story2 --autoplay-speed 0.35
# The ghost: the first run of a time trial is stored, the second races it.
dir=$(mktemp -d)
"$bin" --headless --autoplay --data-dir "$dir" --language zh --level Time1 >/dev/null 2>&1
"$bin" --headless --autoplay --data-dir "$dir" --language zh --level Time1 --autoplay-speed 0.9 \
  --screenshot docs/ghost.png --screenshot-at 12 >/dev/null 2>&1
rm -rf "$dir"
echo docs/ghost.png

# The slow-motion jump camera, in a 1280 x 720 window (a virtual X server when there is no display).
window=()
[ -n "${DISPLAY:-}" ] || window=(xvfb-run -a -s "-screen 0 1920x1080x24")
dir=$(mktemp -d)
"${window[@]}" "$bin" --autoplay --data-dir "$dir" --language zh --window 1280x720 --level Story3 \
  --screenshot docs/jump_slowmo.png --screenshot-at 18 >/dev/null 2>&1
rm -rf "$dir"
echo docs/jump_slowmo.png

# Every car of the catalogue: in the garage with its engine on and the page faded (the studio
# picture), and on the first course, both at half size.
cars=$(python3 -c 'import json; d=json.load(open("content/Protos/CarCatalogue.json")); print(" ".join(c["components"][0]["fileName"] for c in d["root"]["children"]))')
half() { /usr/bin/python3 -c 'import sys; from PIL import Image; p=sys.argv[1]; Image.open(p).resize((960, 540), Image.LANCZOS).save(p, optimize=True)' "$1"; }
i=0
for name in $cars; do
  pages=()  # the garage opens on the first car: page right to this one
  for ((k = 0; k < i; k++)); do pages+=(--click "Canvas/Page/RightButton@$(awk "BEGIN { print 1 + $k / 10 }")"); done
  scene_shot "cars/$name.png" ShowRoom 4.5 "${pages[@]}" --click Canvas/EngineBar/EngineButton@2.5 >/dev/null
  half "docs/cars/$name.png"
  echo "docs/cars/$name.png"
  shot "cars/ingame_$name.png" 11 --level Story1 --car "$i" >/dev/null
  half "docs/cars/ingame_$name.png"
  echo "docs/cars/ingame_$name.png"
  i=$((i + 1))
done
