#!/usr/bin/env bash
# Starts the built program on a private Xvfb display with one of Qt's own
# options, and checks what the window shows the window system: the icon
# (_NET_WM_ICON, at the sizes the program carries) and the class Qt's -name
# option gave it.
# Usage: window_icon_e2e.sh PROGRAM
set -euo pipefail
program_file=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")

launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" -name vardel-probe; }
start
sizes=$(/usr/bin/python3 "$here/window_icon_sizes.py" "$window")
for size in 16 24 32 48 64; do
  grep -qx "${size}x$size" <<<"$sizes" || fail "no $size px icon on the window, only: $sizes"
done
class=$(xprop -id "$window" WM_CLASS)
grep -q '"vardel-probe"' <<<"$class" || fail "Qt's -name option did not reach Qt: $class"
xdotool windowfocus --sync "$window" key Escape
expect_exit 0
[ -f VrdelD3D.vdl ] && [ ! -s VrdelD3D.vdl ] || fail "expected the empty file the start made"
echo "PASS: the window's icon and Qt's own option"
