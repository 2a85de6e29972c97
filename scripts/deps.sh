#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tools and its tests need,
# asking apt only for those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libmpg123-dev libstb-dev
  libgtest-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick fonts-dejavu-core desktop-file-utils
  python3 python3-pil python3-numpy python3-fonttools lame chromium emscripten
  dpkg-dev file lintian appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
