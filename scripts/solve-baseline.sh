#!/usr/bin/env bash
# The solver side by side with an older one: builds that commit's
# plumvault-solve in a worktree of its own (only the solve tool), then runs
# build/bench/solve_bench's side-by-side case, which solves the whole shipped
# pack with both programs turn about and prints their CPU times and ratio.
#   scripts/solve-baseline.sh [COMMIT] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-8782f74}
build=${2:-build}
base=/tmp/plumvault-solve-base-$commit
if [ ! -d "$base" ]; then
  git worktree add --detach "$base" "$commit"
fi
if [ ! -x "$base/build/tools/solve/plumvault-solve" ]; then
  cmake -S "$base" -B "$base/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_WERROR=OFF -DPV_BENCH=OFF
  nice -n 10 cmake --build "$base/build" -j2 --target plumvault-solve
fi
nice -n 10 cmake --build "$build" -j2 --target solve_bench plumvault-solve
PV_SOLVE_BASELINE="$base/build/tools/solve/plumvault-solve" \
  "$build/bench/solve_bench" --benchmark_filter=SideBySide
