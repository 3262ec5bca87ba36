#!/usr/bin/env bash
# Installs what is missing, builds the dialog in build/run and opens it there,
# on build/run/VrdelD3D.vdl: a try-out, run as root, that leaves no file
# behind in the folder it was started from (a root-owned file in the
# emulator's folder would refuse every later Save by its user).
# VARDEL_RUN_TREE names a tree that is already configured instead (the test
# command's build/linux): it is only brought up to date, and the dialog
# opens in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${VARDEL_RUN_TREE:-$root/build/run}

if [[ -z ${VARDEL_RUN_TREE:-} ]]; then
  bash "$root/scripts/install-deps.sh" run
  cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$tree" -j"$(nproc)" --target vardel-config
tree=$(cd "$tree" && pwd)
echo "run.sh: this dialog reads and writes $tree/VrdelD3D.vdl, not a file in the folder you started it from" >&2
cd "$tree"
exec "$tree/app/vardel-config"
