#!/usr/bin/env bash
# Takes a picture of the dialog as a user sees it, with a settings file that
# selects "640 X 480" and "Multi palette" and ticks two flags.
# Usage: screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
. "$here/settings-fixture.sh"

work=$(mktemp -d)
cd "$work"
write_settings 640 480 2 1 0 0 1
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
