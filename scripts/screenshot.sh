#!/usr/bin/env bash
# Takes a picture of the dialog as a user sees it on an X11 desktop, framed
# by its window manager, with a settings file that selects "640 X 480" and
# "Multi palette" and ticks two flags; at 96 dots per inch unless DPI says.
# KEYS, if given, are pressed first (xdotool's names: Tab), so that the
# picture shows where the keyboard moved the focus.
# Usage: screenshot.sh PROGRAM OUTPUT.png [DPI [KEY...]]
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/framed-desktop.sh"
. "$here/settings-fixture.sh"

work=$(mktemp -d)
cd "$work"
write_settings 640 480 2 1 0 0 1
start_desktop "${3:-96}"
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; stop_desktop; rm -rf "$work"' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vardel D3D PSEmu Pro renderer$' | head -n 1)
if (($# > 3)); then
  xdotool windowfocus --sync "$window" key "${@:4}"
fi
picture_of "$window" "$output"
echo "wrote $output"
