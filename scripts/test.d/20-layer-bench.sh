#!/usr/bin/env bash
# Runs the layer's benchmarks once, briefly, so CI shows that they work and
# prints what the layer costs over bare SDL calls: the synthetic frame, the
# pacer, and a frame of the busiest shipped level through the level screen;
# then what the level list's archive panel costs a frame of the list.
# It sets no threshold: timings on a shared CI machine are a report, not a
# test.
set -euo pipefail
cd "$(dirname "$0")/../.."
bench=build/bench/layer_bench
if [ ! -x "$bench" ]; then
  echo "layer benchmark not built (PV_BENCH=OFF); skipped"
  exit 0
fi
"$bench" --benchmark_color=false --benchmark_min_time=0.2 \
  --benchmark_filter='BM_SideBySide|BM_Pacing'
build/bench/level_bench --benchmark_color=false --benchmark_min_time=0.05 2>&1 |
  grep -v '^trying to load\|^level name'
build/bench/list_bench --benchmark_color=false --benchmark_min_time=0.05 2>&1 |
  grep -v '^trying to load\|^level name'
