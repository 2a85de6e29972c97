#!/usr/bin/env bash
# The web build against the desktop game: frame scripts (tests/web/) are
# played by the desktop game headless (tools/frames) and by the web build in
# headless Chromium (tools/web/driver.py), and their shots must match within
# the tolerance of tools/web/compare.py: first_level.txt on the keyboard,
# gamepad.txt on a gamepad (the desktop's virtual one against a stand-in for
# the browser's Gamepad API), and broken_store.txt on a page refused its
# store. Shots, diffs and a screenshot of the whole page are left in
# build-web/webtest/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
started=$SECONDS
script=tests/web/first_level.txt
broken_script=tests/web/broken_store.txt
pad_script=tests/web/gamepad.txt
results=build-web/webtest
tmp=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# The driver itself, on a stand-in page: no web build needed.
/usr/bin/python3 tests/web/driver_test.py

# The desktop's frames, each script in a scratch copy without anybody's saves.
cmake --build build --target plumvault-frames >/dev/null
desktop_frames() { # SCRIPT OUTDIR
  rm -rf "$tmp/game"
  mkdir -p "$tmp/game"
  cp -r data assets "$tmp/game/"
  rm -f "$tmp"/game/data/*.sav "$tmp"/game/data/*.bak "$tmp/game/data/config.conf"
  if ! (cd "$tmp/game" && "$root/build/tools/frames/plumvault-frames" "$root/$1" "$2") \
    >"$tmp/desktop.log" 2>&1; then
    tail -n 30 "$tmp/desktop.log"
    exit 1
  fi
}
desktop_frames "$script" "$tmp/desktop"
desktop_frames "$broken_script" "$tmp/desktop-broken-store"
desktop_frames "$pad_script" "$tmp/desktop-gamepad"
desktop_done=$SECONDS

scripts/web.sh --build-only build-web
built=$SECONDS

/usr/bin/python3 -u tools/web/serve.py build-web/site 0 >"$tmp/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$tmp/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the web server did not start:"
  cat "$tmp/server.log"
  exit 1
fi

rm -rf "$results"
mkdir -p "$results"
cp -r "$tmp/desktop" "$results/desktop"
cp -r "$tmp/desktop-broken-store" "$results/desktop-broken-store"
cp -r "$tmp/desktop-gamepad" "$results/desktop-gamepad"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$script" \
  "$results/web" --page-shot "$results/page.png"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$broken_script" \
  "$results/web-broken-store" --broken-store
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$pad_script" \
  "$results/web-gamepad"
status=0
/usr/bin/python3 tools/web/compare.py "$results/desktop" "$results/web" \
  --diff-dir "$results/diff" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-broken-store" "$results/web-broken-store" \
  --diff-dir "$results/diff-broken-store" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-gamepad" "$results/web-gamepad" \
  --diff-dir "$results/diff-gamepad" || status=$?
echo "web test: $((SECONDS - started)) s, of which the web build $((built - desktop_done)) s" \
  "(results in $results)"
exit $status
