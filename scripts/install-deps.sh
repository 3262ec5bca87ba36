#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# window need that this machine lacks. Run as root.
set -euo pipefail

packages=(
  cmake g++ make pkgconf libgtest-dev
  qt6-base-dev libgl-dev libx11-dev fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick python3-xlib
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 wine wine64
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 wine32:i386
)

# The 32-bit Windows build's tests run under wine32, an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
