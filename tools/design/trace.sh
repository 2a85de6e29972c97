#!/usr/bin/env bash
# Where every solid is after each input of a route, as the game plays it:
#   tools/design/trace.sh LEVEL.txt MOVES [BUILD_DIR]
# Reading a candidate's optimal route this way shows what it asks of the
# player before anyone plays it. Needs plumvault-pack and plumvault-sim built.
set -euo pipefail
level=$1
moves=$2
build=${3:-build}
pack_tool="$build/tools/pack/plumvault-pack"
sim="$(cd "$(dirname "$build/tools/sim/plumvault-sim")" && pwd)/plumvault-sim"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/levels"
cp "$level" "$dir/levels/level.txt"
printf 'name: "trace"\nauthor: "trace"\nlevel: level.txt\n' >"$dir/levels/pack.txt"
"$pack_tool" build "$dir/levels" "$dir/trace.lvp" >/dev/null
cd "$dir"
for ((k = 1; k <= ${#moves}; k++)); do
  state=$("$sim" trace.lvp 0 "${moves:0:k}" |
    grep -E '^(player|box|barrel|gravity|keycard|exit)' |
    sed 's/ at row /@/; s/, col /,/' | tr '\n' ' ')
  echo "$k ${moves:k-1:1}: $state"
done
