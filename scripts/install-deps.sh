#!/usr/bin/env bash
# Installs what building and running Dustrel need on Debian 12, and with
# --tests also what its tests, fuzz targets and benchmarks need.
set -euo pipefail

# Building and running: Qt's translation tools build the translations into
# the programs, and Qt's own translations give its dialogs the user's language.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n
  libgl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev
  fonts-dejavu-core fonts-urw-base35
)

# Testing: the test framework, clang for the fuzz targets, the independent
# tools the tests judge our files with, a real X server with two window
# managers and a way to type into it, the benchmarks' peers.
packages=(
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  liblnk-utils trash-cli desktop-file-utils systemd gtk-update-icon-cache
  xvfb xauth openbox xfwm4 x11-utils xdotool
  findutils bfs fd-find strace
  at-spi2-core
  python3-pyatspi
  dbus-daemon
  libglib2.0-bin
  libfontconfig-dev
  dpkg-dev file appstream groff-base man-db lintian python3-xdg lxmenu-data
)

wanted=("${run_packages[@]}")
[ "${1:-}" = "--tests" ] && wanted+=("${packages[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
