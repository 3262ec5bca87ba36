# The release's packages, for scripts/release.sh and
# scripts/check-reproducible.sh to source: build_packages SOURCE BASE JOBS
# builds, from the source tree SOURCE, in clean trees under BASE, the amd64
# Debian package, the arm64 one cross-built (on a machine that is not
# arm64), and both Windows zips, and gathers them in BASE/out. Export
# SOURCE_DATE_EPOCH and VARDEL_MAINTAINER first: the packages' times come
# from the one, their maintainer from the other.

# Runs a command with all that could reach a release's bytes set the same on
# every machine: the umask (a package's files are 0644 or 0755 and its
# folders 0755), the time zone (a zip's DOS times are local times), the
# locale (tools' sorting and messages), and the compilers' paths (the build
# folder is named "." in whatever they keep). The job count reaches no byte;
# scripts/check-reproducible.sh checks all of these.
in_release_environment() {
  local base=$1
  shift
  (
    umask 022
    unset LANGUAGE LC_CTYPE LC_COLLATE LC_MESSAGES LC_NUMERIC LC_TIME
    export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
    export CFLAGS="-ffile-prefix-map=$base=." CXXFLAGS="-ffile-prefix-map=$base=."
    "$@"
  )
}

# A release build of the Linux tree $3 from $1 under $2 and its Debian
# package in $2/out; further arguments go to cmake.
build_deb() {
  local source=$1 base=$2 tree=$3 jobs=$4
  shift 4
  cmake -S "$source" -B "$base/$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVARDEL_MAINTAINER="$VARDEL_MAINTAINER" "$@" >/dev/null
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
  [[ -n ${VARDEL_MAINTAINER:-} ]] || { echo "build_packages: VARDEL_MAINTAINER is not set" >&2; return 1; }
  in_release_environment "$base" build_packages_here "$source" "$base" "$jobs"
}

build_packages_here() {
  local source=$1 base=$2 jobs=$3
  mkdir -p "$base/out"
  build_deb "$source" "$base" linux "$jobs"
  if [[ $(dpkg --print-architecture) != arm64 ]]; then
    build_deb "$source" "$base" arm64 "$jobs" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/aarch64-linux-gnu.cmake"
  fi
  build_zip "$source" "$base" win64 mingw-w64 "$jobs"
  build_zip "$source" "$base" win32 mingw-w64-i686 "$jobs"
}

# The oldest Windows the 32-bit zip in $1 is for, said in a line: its name
# says it (cmake/packaging-windows.cmake).
windows_floor() {
  local zip
  for zip in "$1"/vardel-config-*-win32*.zip; do
    case $zip in
    *-win32.zip) echo "${zip##*/}: the 32-bit exe runs from Windows XP SP3 on" ;;
    *-win32-win7.zip)
      echo "${zip##*/}: this machine's mingw-w64 cannot build for Windows XP SP3, so the 32-bit exe runs" \
        "from Windows 7 SP1 on, and the zip is named for it; a -win32.zip for XP SP3 needs Debian 12's mingw-w64"
      ;;
    *) echo "no 32-bit Windows zip was made" ;;
    esac
  done
}

# The installed package that holds a file, its links followed, as dpkg
# names it (on a merged /usr, dpkg may know it by its path without /usr).
file_package() {
  local file
  file=$(readlink -f "$1")
  { dpkg -S "$file" 2>/dev/null || dpkg -S "${file#/usr}"; } | sed -n '1{s/: .*//;s/, .*//;p}'
}

# The installed package whose file a command runs.
command_package() {
  file_package "$(command -v "$1")"
}

# "  PACKAGE VERSION ARCHITECTURE" for each installed package named.
package_versions() {
  dpkg-query -W -f='  ${Package} ${Version} ${Architecture}\n' "$@"
}

# The build record BUILDINFO in $1, beside the artefacts: what was built
# (tag, commit, time), on which Debian, and the versions of the packages that
# made each artefact, so that a packager can rebuild them on a matching
# system and compare the bytes. Nothing of the machine beyond its Debian is
# in it, so the record too is the same on every run.
write_buildinfo() {
  local out=$1 tag=$2 commit=$3 version=${2#v} arch libarchive zip bits target
  arch=$(dpkg --print-architecture)
  # CMake writes the zips and the Debian packages' archives with libarchive.
  libarchive=$(file_package "$(ldd "$(command -v cmake)" | sed -n 's/.*libarchive[^ ]* => \([^ ]*\).*/\1/p')")
  local cmake_packages=(cmake "$libarchive")
  {
    echo "Source: vardel-config"
    echo "Version: $version"
    echo "Tag: $tag"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo "Build-System: $(. /etc/os-release && echo "$PRETTY_NAME"), Debian $(cat /etc/debian_version), $arch"
    echo "Build-Environment: umask 0022, TZ=UTC, LC_ALL=C.UTF-8"
    echo "vardel-config-$version.tar.gz:"
    package_versions git gzip
    echo "vardel-config_${version}_$arch.deb:"
    package_versions g++ "$(command_package g++)" binutils "${cmake_packages[@]}" "qt6-base-dev:$arch" qt6-base-dev-tools \
      dpkg dpkg-dev gzip
    if [[ $arch != arm64 ]]; then
      echo "vardel-config_${version}_arm64.deb:"
      package_versions g++-aarch64-linux-gnu "$(command_package aarch64-linux-gnu-g++)" binutils-aarch64-linux-gnu \
        "${cmake_packages[@]}" qt6-base-dev:arm64 qt6-base-dev-tools dpkg dpkg-dev gzip
    fi
    for bits in 64 32; do
      if [[ $bits == 64 ]]; then target=x86-64; else target=i686; fi
      for zip in "$out/vardel-config-$version-win$bits"*.zip; do
        echo "${zip##*/}:"
        package_versions "g++-mingw-w64-$target-win32" "binutils-mingw-w64-$target" "mingw-w64-$target-dev" \
          "${cmake_packages[@]}"
      done
    done
  } >"$out/BUILDINFO"
}
