#!/usr/bin/env bash
# Starts the built program on a settings file it cannot show, in a folder
# whose name Qt would take for markup, and reads the error box's text as a
# screen reader reads it over a private AT-SPI bus: the report's sentences,
# each with a capital, the path as it is, under the dialog's title; while
# stderr has the same report on one line.
# Usage: report_box_e2e.sh PROGRAM
set -euo pipefail
program_file=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/accessibility_bus.sh"
. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")

mkdir "$work/<i>psemu"
cd "$work/<i>psemu"
write_settings 640 480 2 3 0 0 1
path="$(pwd -P)/VrdelD3D.vdl"
launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "${program[@]}"; }
launch 2>"$work/stderr" &
program_pid=$!
/usr/bin/python3 "$here/box_text.py" "Vardel D3D PSEmu Pro renderer" >"$work/box" ||
  fail "could not read the box; stderr: $(cat "$work/stderr")"
printf '%s\n\n%s\n\n%s\n' \
  "Could not load \"$path\": \"Animated Textures\" is 3, but a check box can only be 0 (unchecked), 1 (checked) or 2 (grayed)." \
  "The file was left as it was." \
  "Correct that value, or delete the file to start from empty settings." >"$work/expected"
diff -u "$work/expected" "$work/box" >&2 || fail "the box's text differs (- expected, + AT-SPI)"
grep -qxF "vardel-config: error: could not load \"$path\": \"Animated Textures\" is 3, but a check box can only be 0 (unchecked), 1 (checked) or 2 (grayed); the file was left as it was; correct that value, or delete the file to start from empty settings" "$work/stderr" ||
  fail "stderr lacks the report: $(cat "$work/stderr")"
window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
dismiss "$window"
expect_exit 1
expect_fields 640 480 2 3 0 0 1
echo "PASS: the box tells the report in sentences"
