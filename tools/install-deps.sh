#!/usr/bin/env bash
# Installs what building, running and testing the tool need, from Debian's packages.
set -euo pipefail
source "$(dirname "$0")/lib/as-root.sh"

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev googletest
  firebird-dev libfbclient2 firebird3.0-server firebird3.0-server-core
  fonts-arphic-uming
  xvfb xdotool x11-utils libx11-dev imagemagick
  clang libclang-rt-14-dev valgrind
  librsvg2-bin icoutils desktop-file-utils
)

mapfile -t missing < <(missing_packages "${packages[@]}")
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
