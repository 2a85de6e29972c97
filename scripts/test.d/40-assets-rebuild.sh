#!/usr/bin/env bash
# The committed assets must be exactly what the pipeline builds from its sources.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 tools/assets/build.py "$out" >/dev/null
status=0
for f in "$out"/*; do
  name=$(basename "$f")
  if ! cmp -s "$f" "assets/$name"; then
    echo "assets/$name differs from what tools/assets/build.py makes"
    status=1
  fi
done
[ $status -eq 0 ] && echo "assets: $(ls "$out" | wc -l) files rebuilt identically"
exit $status
