#!/usr/bin/env bash
# Lints the Debian package that cpack makes from build/ with Debian's own
# checker: an error fails the run; warnings and notes are printed (the README
# says which remain and why).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! made=$(cpack -G DEB --config build/CPackConfig.cmake -B "$out" 2>&1); then
  echo "$made"
  exit 1
fi
debs=("$out"/plumvault_*.deb)
status=0
report=$(lintian --fail-on error --display-level '>=info' "${debs[@]}" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
if [ $status -ne 0 ]; then
  echo "lintian: errors in $(basename "${debs[0]}")"
  exit 1
fi
echo "lintian: no errors in $(basename "${debs[0]}")"
