#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build/linux" -j"$(nproc)"
cd "$root/build/linux"
ctest --output-on-failure -j"$(nproc)"
