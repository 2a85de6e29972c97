#!/usr/bin/env bash
# The web build against the desktop game: frame scripts (tests/web/) are
# played by the desktop game headless (tools/frames) and by the web build in
# headless Chromium (tools/web/driver.py), and their shots must match within
# the tolerance of tools/web/compare.py: first_level.txt on the keyboard,
# gamepad.txt on a gamepad (the desktop's virtual one against a stand-in for
# the browser's Gamepad API), broken_store.txt on a page refused its store,
# store_flush.txt on a page whose first writes fail (waiting for the retries,
# and leaving at once), store_failing.txt on one whose writes all fail, and
# offline.txt reloaded with the network off (from the service worker's cache),
# its graphics then taken away (the page must say how to go on), and touch.txt
# by taps on the level's controls under the browser's touch emulation, whose
# win must also match first_level.txt's on keys (the controls' panel aside),
# and fullscreen.txt with the driver's checks of the page's real full screen
# against the saved setting (the desktop needing the player's input for it
# as a page does).
# Shots, diffs and a screenshot of the whole page are left in build-web/webtest/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
started=$SECONDS
script=tests/web/first_level.txt
broken_script=tests/web/broken_store.txt
pad_script=tests/web/gamepad.txt
flush_script=tests/web/store_flush.txt
failing_script=tests/web/store_failing.txt
offline_script=tests/web/offline.txt
touch_script=tests/web/touch.txt
fullscreen_script=tests/web/fullscreen.txt
# The level screen's touch controls, which only the run by taps draws.
touch_panel=1040,254,484,250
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
# The offline cache's versions and its service worker, in a stand-in for a
# browser: two builds one after the other.
/usr/bin/python3 tests/web/offline_cache_test.py

# The desktop's frames, each script in a scratch copy without anybody's saves.
cmake --build build --target plumvault-frames >/dev/null
desktop_frames() { # SCRIPT OUTDIR [--store refused|failing]
  rm -rf "$tmp/game"
  mkdir -p "$tmp/game"
  cp -r data assets "$tmp/game/"
  rm -f "$tmp"/game/data/*.sav "$tmp"/game/data/*.bak "$tmp/game/data/config.conf"
  if ! (cd "$tmp/game" && "$root/build/tools/frames/plumvault-frames" "$root/$1" "$2" "${@:3}") \
    >"$tmp/desktop.log" 2>&1; then
    tail -n 30 "$tmp/desktop.log"
    exit 1
  fi
}
desktop_frames "$script" "$tmp/desktop"
desktop_frames "$broken_script" "$tmp/desktop-broken-store" --store refused
desktop_frames "$pad_script" "$tmp/desktop-gamepad"
desktop_frames "$flush_script" "$tmp/desktop-store-flush"
desktop_frames "$failing_script" "$tmp/desktop-store-failing" --store failing
desktop_frames "$offline_script" "$tmp/desktop-offline"
desktop_frames "$touch_script" "$tmp/desktop-touch"
desktop_frames "$fullscreen_script" "$tmp/desktop-fullscreen"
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
cp -r "$tmp/desktop-store-flush" "$results/desktop-store-flush"
cp -r "$tmp/desktop-store-failing" "$results/desktop-store-failing"
cp -r "$tmp/desktop-offline" "$results/desktop-offline"
cp -r "$tmp/desktop-touch" "$results/desktop-touch"
cp -r "$tmp/desktop-fullscreen" "$results/desktop-fullscreen"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$script" \
  "$results/web" --page-shot "$results/page.png"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$broken_script" \
  "$results/web-broken-store" --store refused
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$pad_script" \
  "$results/web-gamepad"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$flush_script" \
  "$results/web-store-retried" --store fails:2
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$flush_script" \
  "$results/web-store-left-at-once" --store fails:1 --reload-at-once
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$failing_script" \
  "$results/web-store-failing" --store failing
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$offline_script" \
  "$results/web-offline" --offline --lose-context --page-shot "$results/page-context-lost.png"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$touch_script" \
  "$results/web-touch"
/usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$fullscreen_script" \
  "$results/web-fullscreen" --fullscreen
status=0
/usr/bin/python3 tools/web/compare.py "$results/desktop" "$results/web" \
  --diff-dir "$results/diff" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-broken-store" "$results/web-broken-store" \
  --diff-dir "$results/diff-broken-store" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-gamepad" "$results/web-gamepad" \
  --diff-dir "$results/diff-gamepad" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-store-flush" "$results/web-store-retried" \
  --diff-dir "$results/diff-store-retried" || status=$?
# A write begun as the page leaves may be cut off by the browser however the page
# asks (unload gives IndexedDB no promise); a page that never flushes on leaving
# loses the save every time, so a second run tells the two apart.
if ! /usr/bin/python3 tools/web/compare.py "$results/desktop-store-flush" \
  "$results/web-store-left-at-once" --diff-dir "$results/diff-store-left-at-once"; then
  echo "the save was lost as the page left: once more"
  rm -rf "$results/web-store-left-at-once"
  /usr/bin/python3 tools/web/driver.py "http://127.0.0.1:$port/index.html" "$flush_script" \
    "$results/web-store-left-at-once" --store fails:1 --reload-at-once
  /usr/bin/python3 tools/web/compare.py "$results/desktop-store-flush" \
    "$results/web-store-left-at-once" --diff-dir "$results/diff-store-left-at-once-again" \
    || status=$?
fi
/usr/bin/python3 tools/web/compare.py "$results/desktop-store-failing" "$results/web-store-failing" \
  --diff-dir "$results/diff-store-failing" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-offline" "$results/web-offline" \
  --diff-dir "$results/diff-offline" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-touch" "$results/web-touch" \
  --diff-dir "$results/diff-touch" || status=$?
/usr/bin/python3 tools/web/compare.py "$results/web" "$results/web-touch" \
  --diff-dir "$results/diff-touch-against-keys" --leave-out "$touch_panel" \
  --pair level_hint=level_touch_hint --pair level_third_step=level_touch_third_step \
  --pair level_complete=level_touch_complete || status=$?
/usr/bin/python3 tools/web/compare.py "$results/desktop-fullscreen" "$results/web-fullscreen" \
  --diff-dir "$results/diff-fullscreen" || status=$?
echo "web test: $((SECONDS - started)) s, of which the web build $((built - desktop_done)) s" \
  "(results in $results)"
exit $status
