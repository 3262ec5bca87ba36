#!/usr/bin/env bash
# Takes a picture of the Windows build's dialog under wine as a user sees it,
# with a settings file that selects "640 X 480" and "Multi palette" and ticks
# two flags. The wine prefix's template is kept beside the build tree.
# Usage: screenshot-windows.sh PROGRAM.exe OUTPUT.png
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
wine_state=$(dirname "$program")/../wine
. "$here/xvfb-session.sh"
. "$here/settings-fixture.sh"

work=$(mktemp -d)
cd "$work"
write_settings 640 480 2 1 0 0 1
start_private_display
VARDEL_WINE_DISPLAY=$DISPLAY "$here/wine-run.sh" "$wine_state" "$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; rm -rf "$work"; stop_private_display' EXIT
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Vardel D3D PSEmu Pro renderer$' | head -n 1)
sleep 1
import -window "$window" "$output"
echo "wrote $output"
