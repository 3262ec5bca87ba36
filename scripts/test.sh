#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Warnings
# are errors here, as in CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" test
# The Windows builds, 64-bit and 32-bit, cross-compiled; their tests run
# under wine in the same ctest run as the Linux tests.
cmake -S "$root" -B "$root/build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVARDEL_WERROR=ON
cmake --build "$root/build/windows" -j"$(nproc)"
cmake -S "$root" -B "$root/build/windows-i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVARDEL_WERROR=ON
cmake --build "$root/build/windows-i686" -j"$(nproc)"
cmake -S "$root" -B "$root/build/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVARDEL_WERROR=ON \
  -DVARDEL_WINDOWS_TESTS="$root/build/windows;$root/build/windows-i686"
cmake --build "$root/build/linux" -j"$(nproc)"
cd "$root/build/linux"
ctest --output-on-failure -j"$(nproc)"
