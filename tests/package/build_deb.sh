#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree into OUT_DIR,
# for the package tests that follow.
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
ls "$out"/vardel-config_*.deb
