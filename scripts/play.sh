#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the project folder
# (the game finds assets/ and data/ in its working directory).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_TESTS=OFF -DPV_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target plumvault
exec build/plumvault
