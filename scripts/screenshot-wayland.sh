#!/usr/bin/env bash
# Takes a picture of the dialog natively on Wayland, under a private headless
# sway, with a settings file that selects "640 X 480" and "Multi palette" and
# ticks two flags. The picture is the window with sway's border around it.
# Usage: screenshot-wayland.sh PROGRAM OUTPUT.png [SCALE]
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/wayland/sway_session.sh"
. "$here/settings-fixture.sh"
. "$here/settled-picture.sh"

work=$(mktemp -d)
cd "$work"
write_settings 640 480 2 1 0 0 1
start_sway "${3:-1}"
"${in_sway[@]}" "$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; stop_sway; rm -rf "$work"' EXIT
window=$(wait_focused "$program_pid")
# The whole container: the client area and the border sway draws around it.
geometry=$(jq -r '.rect | "\(.x),\(.y) \(.width)x\(.height)"' <<<"$window")
grab() { WAYLAND_DISPLAY=$sway_socket XDG_RUNTIME_DIR="$sway_dir/runtime" grim -g "$geometry" "$1"; }
settled_picture "$output" grab
echo "wrote $output"
