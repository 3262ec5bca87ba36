#!/usr/bin/env bash
# Takes a picture of the dialog as a user sees it, with a settings file that
# selects "640 X 480" and "Multi palette" and ticks two flags.
# Usage: screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"

work=$(mktemp -d)
cd "$work"
printf '\x80\x02\x00\x00\xe0\x01\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00' >VrdelD3D.vdl
start_private_display
trap stop_private_display EXIT
"$program" &
program_pid=$!
window=$(xdotool search --sync --name '^Vardel D3D PSEmu Pro renderer$' | head -n 1)
sleep 1
import -window "$window" "$output"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
rm -rf "$work"
echo "wrote $output"
