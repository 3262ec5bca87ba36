#!/usr/bin/env bash
# Installs what is missing and cross-compiles the Windows program with
# mingw-w64 for both architectures:
#   build/windows-release/app/vardel-config.exe       64-bit (x86-64)
#   build/windows-i686-release/app/vardel-config.exe  32-bit (i686)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" test
for toolchain in mingw-w64:windows-release mingw-w64-i686:windows-i686-release; do
  tree="$root/build/${toolchain#*:}"
  cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/${toolchain%%:*}.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$tree" -j"$(nproc)" --target vardel-config
  echo "built $tree/app/vardel-config.exe ($(stat -c %s "$tree/app/vardel-config.exe") bytes)"
done
