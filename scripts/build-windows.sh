#!/usr/bin/env bash
# Installs what is missing and cross-compiles the Windows program with
# mingw-w64: build/windows-release/app/vardel-config.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$root/build/windows-release" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/windows-release" -j"$(nproc)" --target vardel-config
echo "built $root/build/windows-release/app/vardel-config.exe"
