#!/usr/bin/env bash
# Installs what is missing, builds the dialog and opens it. It reads and
# writes VrdelD3D.vdl in the directory this is run from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/run" -j"$(nproc)" --target vardel-config
exec "$root/build/run/app/vardel-config"
