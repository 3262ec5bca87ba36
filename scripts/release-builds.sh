# The release's packages, for scripts/release.sh and
# scripts/check-reproducible.sh to source: build_packages SOURCE BASE JOBS
# builds, from the source tree SOURCE, in clean trees under BASE, the amd64
# Debian package, the arm64 one cross-built (on a machine that is not
# arm64), and both Windows zips, and gathers them in BASE/out. Export
# SOURCE_DATE_EPOCH first: the packages' times come from it.

# A release build of the Linux tree $3 from $1 under $2 and its Debian
# package in $2/out; further arguments go to cmake.
build_deb() {
  local source=$1 base=$2 tree=$3 jobs=$4
  shift 4
  cmake -S "$source" -B "$base/$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$base/$tree" -j"$jobs" >/dev/null
  (cd "$base/$tree" && cpack -G DEB -B "$base/deb-$tree" >/dev/null)
  cp "$base/deb-$tree"/vardel-config_*.deb "$base/out/"
}

# The Windows tree $3 built with the toolchain cmake/$4.cmake and its zip.
build_zip() {
  local source=$1 base=$2 tree=$3 toolchain=$4 jobs=$5
  cmake -S "$source" -B "$base/$tree" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$base/$tree" -j"$jobs" --target vardel-config >/dev/null
  (cd "$base/$tree" && cpack -G ZIP -B "$base/zip-$tree" >/dev/null)
  cp "$base/zip-$tree"/vardel-config-*.zip "$base/out/"
}

build_packages() {
  local source=$1 base=$2 jobs=$3
  mkdir -p "$base/out"
  build_deb "$source" "$base" linux "$jobs"
  if [[ $(dpkg --print-architecture) != arm64 ]]; then
    build_deb "$source" "$base" arm64 "$jobs" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/aarch64-linux-gnu.cmake"
  fi
  build_zip "$source" "$base" win64 mingw-w64 "$jobs"
  build_zip "$source" "$base" win32 mingw-w64-i686 "$jobs"
}
