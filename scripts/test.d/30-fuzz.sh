#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each one for a short, bounded time,
# starting from the committed seeds and the shipped levels.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Eleven targets at 5 s each: a short check from the committed seeds that keeps the
# whole CI run in bounds; for a long run set PV_FUZZ_SECONDS (e.g. 600).
seconds=${PV_FUZZ_SECONDS:-5}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPV_FUZZ=ON -DPV_SANITIZE=ON -DPV_TESTS=OFF -DPV_BENCH=OFF -DPV_UNITY=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

targets=(level levelpack savegame level_text play pack_edit pack_accept savegame_match solve
  solve_messages)
[ -e src/app/config.h ] && targets+=(config)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{level,levelpack,savegame,level_text,config,play,pack_edit,pack_accept,savegame_match}
mkdir -p "$work"/{solve,solve_messages}
cp data/levels.lvp "$work/levelpack/"
cp data/levels/*.txt "$work/level_text/"
for name in "${targets[@]}"; do
  echo "fuzz_$name: ${seconds}s"
  seeds=$PWD/fuzz/corpus/$name
  # The solver's target reads its input as the play target does.
  [ "$name" = solve ] && seeds=$PWD/fuzz/corpus/play
  [ -d "$seeds" ] || seeds=
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/$name" $seeds 2>"$work/$name.log" || {
    tail -n 60 "$work/$name.log"
    echo "fuzz_$name failed"
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|Done)' "$work/$name.log" || true
done
echo "fuzz: ${#targets[@]} targets ran clean"
