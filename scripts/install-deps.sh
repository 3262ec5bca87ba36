#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this machine lacks. Run as root.
#   install-deps.sh run   what it takes to build the dialog and open it
#   install-deps.sh test  that and everything the tests, the Windows build,
#                         the packaging and the pictures in docs/ need (the
#                         default)
set -euo pipefail

# The compiler, CMake, Qt 6 Widgets with its Wayland plugin, and the font
# every caption was measured with.
run_packages=(
  cmake g++ make pkgconf
  qt6-base-dev libgl-dev qt6-wayland fonts-liberation
)

# manpages holds environ(7), which the man page names in SEE ALSO: the test
# that reads it looks each such page up, and a fresh system (debootstrap's)
# lacks it, as the package is not among the important ones. gnupg signs a
# release's checksums, and the release's test verifies them.
test_packages=(
  libgtest-dev libx11-dev dpkg-dev file lintian man-db manpages icoutils xxd git gnupg
  xvfb xauth xdotool x11-utils imagemagick python3-xlib
  sway wtype jq grim
  qt6ct
  openbox x11-xserver-utils
  at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 wine wine64
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 wine32:i386
)

# The arm64 build: Debian's cross compiler and the arm64 libraries beside the
# host's (multiarch); its tests run under qemu-user.
arm64_packages=(
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 libgl-dev:arm64 qt6-wayland:arm64 libgtest-dev:arm64
)

# Its packages are then missing, so the apt-get update below fetches its
# package lists.
add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" || dpkg --add-architecture "$1"
}

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test)
  packages=("${run_packages[@]}" "${test_packages[@]}")
  # The 32-bit Windows build's tests run under wine32, an i386 package.
  add_architecture i386
  # An arm64 machine builds natively and needs no second tree.
  if [ "$(dpkg --print-architecture)" != arm64 ]; then
    packages+=("${arm64_packages[@]}")
    add_architecture arm64
  fi
  ;;
*)
  echo "usage: $0 [run|test]" >&2
  exit 2
  ;;
esac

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
