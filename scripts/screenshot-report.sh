#!/usr/bin/env bash
# Takes a picture of the error box a user meets when Save may not write the
# settings file, framed by the desktop's window manager at 96 dots per inch.
# The Linux build (PROGRAM) runs as nobody when started as root, on a file
# that root owns; the Windows build (PROGRAM.exe, under wine) on a file
# marked read-only. Enter presses Save.
# Usage: screenshot-report.sh PROGRAM[.exe] OUTPUT.png
set -euo pipefail
program=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/framed-desktop.sh"
. "$here/settings-fixture.sh"
title='^Vardel D3D PSEmu Pro renderer$'

work=$(mktemp -d)
chmod 755 "$work"
cd "$work"
write_settings 640 480 2 1 0 0 1
start_desktop 96
if [[ $program == *.exe ]]; then
  chmod 444 VrdelD3D.vdl
  VARDEL_WINE_DISPLAY=$DISPLAY "$here/wine-run.sh" "$(dirname "$program")/../wine" "$program" &
else
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    # nobody may not reach a build tree under /root: it runs a copy.
    install -m 755 "$program" "$work/"
    program=$work/$(basename "$program")
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    chmod 444 VrdelD3D.vdl
  fi
  "${as_user[@]}" env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$program" 2>/dev/null &
fi
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; stop_desktop; rm -rf "$work"' EXIT
window=$(timeout 120 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
xdotool windowfocus --sync "$window" key Return
box=
deadline=$((SECONDS + 30))
while [ -z "$box" ] && ((SECONDS < deadline)); do
  box=$(xdotool search --onlyvisible --name "$title" | grep -vx "$window" | head -n 1) || sleep 0.1
done
[ -n "$box" ] || { echo "no error box appeared" >&2; exit 1; }
picture_of "$box" "$output"
echo "wrote $output"
