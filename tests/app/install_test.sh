#!/usr/bin/env bash
# Installs the game to a temporary prefix, moves the prefix, and plays a level from there: the
# program must find its libraries and its content relative to itself, not through the build or
# source tree. Also checks what a desktop reads: the menu entry, the software-centre metadata and
# the icons. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
trap 'echo "install_test: line $LINENO failed: $BASH_COMMAND" >&2' ERR

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
prefix="$work/moved"
bin="$prefix/bin/crashline"
[ -x "$bin" ] || fail "no program in bin/"

# Every search path is relative to the file that carries it.
for f in "$bin" "$prefix"/lib/crashline/*.so; do
  runpath="$(readelf -d "$f" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
  case "$runpath" in
    '$ORIGIN'*) ;;
    *) fail "$f: search path \"$runpath\" is not relative to the file" ;;
  esac
done

run() { (cd "$work" && "$bin" --headless --data-dir "$work/data" "$@"); }
result="$(run --level=Story1 --autoplay 2>"$work/log")" || { cat "$work/log" >&2; fail "the level did not run"; }
echo "$result" | grep -q '"level":"Story1"' || fail "no result line: $result"
echo "$result" | grep -q '"outcome":"win"' || fail "the level was not won: $result"
# The program loads its libraries from the prefix, and nothing else is installed beside them.
loaded="$(ldd "$bin")"
for f in "$prefix"/lib/crashline/*.so; do
  grep -qF "$prefix/bin/../lib/crashline/$(basename "$f")" <<<"$loaded" ||
    fail "$(basename "$f") is installed but the program does not load it from the prefix"
done

# The content read is the installed one: without its game scene the same start fails.
rm "$prefix/share/crashline/content/scenes/cece.json"
if run --level=Story1 --autoplay --seconds 2 >"$work/out" 2>&1 && grep -q '"outcome":"win"' "$work/out"; then
  fail "the moved program read content from outside its prefix"
fi

desktop-file-validate "$prefix/share/applications/com.tamsel.crashline.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.tamsel.crashline.metainfo.xml" >/dev/null ||
  fail "AppStream metadata does not validate"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.tamsel.crashline.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header's width and height (big-endian, bytes 16-23).
  dims="$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$dims"
  [ $(( (w3 << 8) | w4 )) -eq "$size" ] && [ $(( (h3 << 8) | h4 )) -eq "$size" ] ||
    fail "the ${size}x${size} icon is not that size"
done
