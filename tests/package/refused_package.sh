#!/usr/bin/env bash
# Builds the Debian package from a configured tree with one setting made
# wrong, or CMake's source package, and checks that cpack fails, says why,
# and leaves no package behind.
# Usage: refused_package.sh BUILD_DIR CASE [WRONG_ARCHITECTURE]
set -euo pipefail
build=$(realpath "$1")
case_name=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

config=CPackConfig.cmake
generator=(-G DEB)
case "$case_name" in
source-package)
  # cpack runs with its own generators, as "make package_source" would run it.
  config=CPackSourceConfig.cmake
  generator=()
  setting=
  reason="the source tarball is made from the committed tree by scripts/release.sh"
  ;;
wrong-architecture)
  setting=CPACK_DEBIAN_PACKAGE_ARCHITECTURE=$3
  reason="Architecture is $3, but vardel-config is a"
  ;;
no-library-depends)
  setting=CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF
  reason="Depends lacks libqt6"
  ;;
unstripped)
  setting=CPACK_STRIP_FILES=OFF
  reason="vardel-config is not stripped"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac

packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
status=0
cpack "${generator[@]}" --config "$build/$config" -B "$packages" ${setting:+-D "$setting"} >"$packages/cpack.log" 2>&1 ||
  status=$?
[ "$status" -ne 0 ] || fail "cpack made a package with $config ${setting}: $(cat "$packages/cpack.log")"
# CMake wraps a long message over lines.
message=$(tr -s ' \n' '  ' <"$packages/cpack.log")
grep -qF "$reason" <<<"$message" || fail "cpack's output lacks \"$reason\": $(cat "$packages/cpack.log")"
left=$(find "$packages" -maxdepth 1 \( -name '*.deb' -o -name '*.tar*' -o -name '*.zip' \))
[ -z "$left" ] || fail "a refused package was left behind: $left"
echo "PASS: $case_name refused"
