#!/usr/bin/env bash
# The tests that run a search on a worker thread beside the frame loop, with
# the game built under ThreadSanitizer: the worker and the frame loop may
# share nothing but their hand-over record. Only that one test program is
# built (tests/tsan_tests.cmake lists its sources), unoptimised: it builds a
# fifth quicker, and the searches of these tests are small.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DPV_WERROR=ON -DPV_TSAN=ON -DPV_UNITY=ON \
  -DPV_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$(nproc)" --target test_tsan
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/test_tsan
