#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine:
#   scripts/web.sh                     install what is missing, build into
#                                      build-web/site, serve it on 127.0.0.1
#                                      (PORT, default 8000) and print the address
#   scripts/web.sh --build-only [DIR]  only build, into DIR/site (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
out=build-web
if [ "${1:-}" = "--build-only" ]; then
  serve=0
  out=${2:-build-web}
elif [ $# -gt 0 ]; then
  sed -n '2,7s/^# \{0,1\}//p' "$0"
  exit 2
fi

scripts/deps.sh

# Debian's emscripten runs its JavaScript tools with node, which must find
# Debian's node modules wherever that node comes from.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
# emscripten keeps compiled system libraries in a cache; a user who cannot
# write the system's copy gets one of their own.
if [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$PWD/$out/emscripten-cache
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

# Two headers of the game are written by tools that run on this machine: a
# desktop build makes them (only those targets).
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target pv_levels_crc_header pv_vault_records_header >/dev/null

emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DPV_GENERATED_DIR="$PWD/build/generated" \
  >/dev/null
cmake --build "$out" -j"$(nproc)"
echo "web build: $out/site ($(du -sh "$out/site" | cut -f1))"

[ $serve -eq 1 ] || exit 0
exec python3 tools/web/serve.py "$out/site" "${PORT:-8000}"
