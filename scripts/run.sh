#!/usr/bin/env bash
# Installs what is missing, builds the dialog and opens it. It reads and
# writes VrdelD3D.vdl in the directory this is run from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/linux" -j"$(nproc)" --target vardel-config
exec "$root/build/linux/app/vardel-config"
