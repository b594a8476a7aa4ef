#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and benchmarks with. Safe to run again: packages
# already present are left alone and the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev
  libbenchmark-dev libsimdjson-dev
  clang libclang-rt-14-dev
  libicu-dev
  qt6-base-dev qt6-svg-dev libsystemd-dev
  xvfb xauth dbus-x11 imagemagick fonts-liberation2 fonts-inter fonts-dejavu-core openbox xdotool
  time
  python3 firefox-esr chromium util-linux mount
  g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine wine64 zip unzip
  g++-aarch64-linux-gnu qemu-user qemu-user-binfmt
  libgtest-dev:arm64 libgmock-dev:arm64 libicu-dev:arm64 libclang-rt-14-dev:arm64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# The ARM build's test libraries are Debian's arm64 packages, installed beside the host's (multiarch).
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
"${sudo[@]}" apt-get update -qq
# Some packages cannot stand beside their other architecture (libsimdjson-dev is one): installing them would
# remove what another build needs, so a plan that removes anything is refused.
removed=$(apt-get install -s --no-install-recommends "${missing[@]}" | sed -n 's/^Remv \([^ ]*\).*/\1/p')
if [ -n "$removed" ]; then
  echo "install-deps: installing ${missing[*]} would remove: $removed" >&2
  exit 1
fi
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
