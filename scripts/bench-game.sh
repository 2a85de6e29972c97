#!/usr/bin/env bash
# The game as a whole process: start-up to the first title frame (intro
# skipped) against a bare SDL window presenting one frame, side by side, and
# the peak private memory over a scripted tour of every screen.
#   scripts/bench-game.sh [--headless] [RUNS]
# Without --headless it needs a display (DISPLAY, or run it under xvfb-run).
# It prints figures and sets no threshold.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run="$root/build/bench/game_run"
headless=""
if [ "${1:-}" = "--headless" ]; then
  headless="--headless"
  shift
fi
runs="${1:-5}"
if [ ! -x "$run" ]; then
  echo "game_run not built (PV_BENCH=OFF); skipped"
  exit 0
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r "$root/assets" "$root/data" "$dir/"
cd "$dir"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Wall milliseconds of one whole run of the given mode.
whole_ms() {
  local t0 t1
  t0=$(date +%s%N)
  "$run" "$1" $headless >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

"$run" first-frame $headless >/dev/null 2>&1 # warm the caches
game=() bare=() ratios=()
for _ in $(seq "$runs"); do
  g=$(whole_ms first-frame)
  b=$(whole_ms bare)
  game+=("$g") bare+=("$b")
  ratios+=("$(awk -v g="$g" -v b="$b" 'BEGIN {printf "%.2f", g / b}')")
done
echo "start-up to the first title frame, whole process, median of $runs: game $(printf '%s\n' "${game[@]}" | median) ms," \
  "bare SDL window $(printf '%s\n' "${bare[@]}" | median) ms, ratio $(printf '%s\n' "${ratios[@]}" | median)"
"$run" first-frame $headless 2>/dev/null | tail -n 1
"$run" tour $headless 2>/dev/null | grep -E "^frames|stopped"
