#!/usr/bin/env bash
# Builds one package of a configured and built tree into OUT_DIR, afresh,
# with cpack's generator GENERATOR (DEB, ZIP), and prints the packages made.
# It builds under umask 077, as a builder who keeps files private would: the
# package's modes must not depend on it.
# Usage: build_package.sh GENERATOR BUILD_DIR OUT_DIR
set -euo pipefail
umask 077
generator=$1
build=$(realpath "$2")
out=$(realpath -m "$3")
rm -rf "$out"
mkdir -p "$out"
cpack -G "$generator" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
shopt -s nullglob
made=("$out"/vardel-config[-_]*.{deb,zip})
((${#made[@]})) || { echo "build_package.sh: cpack made no package in $out" >&2; exit 1; }
printf '%s\n' "${made[@]}"
