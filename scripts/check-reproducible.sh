#!/usr/bin/env bash
# Checks that a release is reproducible: builds the Debian package (and, on
# a machine that is not arm64, the cross-built arm64 one) and both Windows
# exes twice, from clean build folders at different paths, with
# SOURCE_DATE_EPOCH set to the last commit's time, and compares the bytes.
# Run it before tagging a release, after changing the build, the packaging,
# the icon, the man page or the changelog; it is not part of scripts/test.sh.
# Usage: check-reproducible.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
bash "$root/scripts/install-deps.sh" test
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A release build of the Linux tree $2 under $1 and its Debian package in
# $1/out; further arguments go to cmake.
build_deb() {
  local base=$1 tree=$2
  shift 2
  cmake -S "$root" -B "$base/$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$base/$tree" -j"$jobs" >/dev/null
  (cd "$base/$tree" && cpack -G DEB -B "$base/deb-$tree" >/dev/null)
  cp "$base/deb-$tree"/vardel-config_*.deb "$base/out/"
}

# One release build of everything into $1, the outputs gathered in $1/out.
build_all() {
  local base=$1
  mkdir -p "$base/out"
  build_deb "$base" linux
  if [[ $(dpkg --print-architecture) != arm64 ]]; then
    build_deb "$base" arm64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake"
  fi
  for toolchain in mingw-w64:win64 mingw-w64-i686:win32; do
    cmake -S "$root" -B "$base/${toolchain#*:}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/${toolchain%%:*}.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$base/${toolchain#*:}" -j"$jobs" --target vardel-config >/dev/null
    cp "$base/${toolchain#*:}/app/vardel-config.exe" "$base/out/vardel-config-${toolchain#*:}.exe"
  done
}

build_all "$scratch/first"
build_all "$scratch/second-build-at-another-path"
status=0
for file in "$scratch/first/out"/*; do
  name=${file##*/}
  if cmp -s "$file" "$scratch/second-build-at-another-path/out/$name"; then
    echo "identical: $name $(sha256sum <"$file" | cut -d' ' -f1)"
  else
    echo "DIFFERENT: $name"
    status=1
  fi
done
exit "$status"
