#!/usr/bin/env bash
# Starts the built dialog as a user would, in a fresh directory on a private
# Xvfb display, drives it with xdotool and checks the settings file's bytes.
# Usage: dialog_e2e.sh PROGRAM CLICK_POINTS CASE
set -euo pipefail
program_file=$(realpath "$1")
points=$(realpath "$2")
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
. "$scripts/settled-picture.sh"
program=("${launcher[@]}" "$program_file")

launch() { "${program[@]}"; }

# A failure before the window shows only the error box, not the dialog.
expect_only_the_box() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [ "$geometry" != "271x200" ] || fail "the dialog was shown despite the failure"
}

# The dialog's client area as raw pixels: a PNG would carry its time of
# making.
grab_dialog() { import -window "$window" "rgb:$1"; }

# A failure with the window up: the dialog stays shown behind the error box,
# which is its transient, and takes no input until the box is dismissed.
expect_report_over_the_dialog() {
  local transient x y
  wait_for_report_box
  [[ $(xwininfo -id "$window") == *"Map State: IsViewable"* ]] || fail "the dialog was hidden during the report"
  transient=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '/window id/ { print $NF }')
  [[ -n $transient ]] && ((transient == window)) ||
    fail "the box is transient for '$transient', not for the dialog ($(printf 0x%x "$window"))"
  # Move the box off the dialog, so that a press meant for the dialog
  # cannot land on the box and the grabs show the dialog alone.
  xdotool windowmove --sync "$box" 0 0
  xdotool mousemove --window "$window" 2 2
  settled_picture "$work/before.rgb" grab_dialog
  read -r x y < <(awk '$1 == "Command2" { print $2, $3 }' "$points")
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1
  settled_picture "$work/pressed.rgb" grab_dialog
  xdotool mouseup 1
  cmp -s "$work/before.rgb" "$work/pressed.rgb" || fail "the dialog took a press on Cancel during the report"
}

case "$case_name" in
opens-in-the-middle)
  # With no window manager the frame is the window, and the room left is
  # the same on either side of it, to the pixel an odd room leaves.
  start
  read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  read -r x y width height < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
         /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  right=$((screen_width - x - width))
  below=$((screen_height - y - height))
  ((right - x == 0 || right - x == 1)) && ((below - y == 0 || below - y == 1)) ||
    fail "the window opened at $x,$y (${width}x$height) on a ${screen_width}x$screen_height screen: $x left, $right right, $y above, $below below"
  xdotool mousemove --window "$window" 10 10
  xdotool key Escape
  expect_exit 0
  ;;
typical-run)
  write_settings 640 480 2 1 0 0 1
  start
  click Option4
  click Check2
  click Command1
  expect_exit 0
  expect_fields 800 600 2 1 1 0 1
  ;;
no-file-cancel)
  start
  click Option4
  click Command2
  expect_exit 0
  [ -f VrdelD3D.vdl ] && [ ! -s VrdelD3D.vdl ] || fail "expected an empty VrdelD3D.vdl"
  [ "$(ls -A | wc -l)" -eq 2 ] || fail "unexpected files: $(ls -A)"  # the file and stderr
  ;;
enter-saves)
  write_settings 640 480 2 1 0 0 1
  start
  click Option1
  click Check4
  xdotool key Return
  expect_exit 0
  expect_fields 320 200 2 1 0 0 0
  ;;
enter-on-cancel)
  # Seven Tab stops on from the display modes is Cancel, which Enter then
  # presses: the changed choice is never written.
  write_settings 640 480 2 1 0 0 1
  start
  click Option5
  xdotool key Tab Tab Tab Tab Tab Tab Tab Return
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
modified-keys-ignored)
  # Held with Ctrl, Alt or the Windows key, navigation keys are someone
  # else's: the plain Down after them still starts from Option3, selected.
  write_settings 640 480 2 1 0 0 1
  start
  click Option3
  xdotool key ctrl+Down ctrl+Tab alt+Down super+Tab Down Return
  expect_exit 0
  expect_fields 800 600 2 1 0 0 1
  ;;
modified-space-ignored)
  # Held with Ctrl, the Windows key or Alt, Space toggles none of the boxes
  # each click gave the focus; the Return after them saves what the clicks
  # chose.
  write_settings 640 480 2 1 0 0 1
  start
  click Check2
  xdotool key ctrl+space
  click Check3
  xdotool key super+space
  click Check4
  xdotool key alt+space Return
  expect_exit 0
  expect_fields 640 480 2 1 1 1 0
  ;;
closed-by-window-system)
  write_settings 640 480 2 1 0 0 1
  start
  click Option5
  click Check3
  /usr/bin/python3 "$here/close_window.py" "$window"
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
bad-flag)
  write_settings 640 480 2 3 0 0 1
  start
  expect_only_the_box
  grep -qxF "vardel-config: error: could not load \"$(pwd -P)/VrdelD3D.vdl\": \"Animated Textures\" is 3, but a check box can only be 0 (unchecked), 1 (checked) or 2 (grayed); the file was left as it was; correct that value, or delete the file to start from empty settings" "$work/stderr" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  dismiss "$window"
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
closed-stderr | closed-descriptors)
  # Closed, they would be handed to the first files the program opens (the X
  # connection), and the report on descriptor 2 would go there.
  write_settings 640 480 2 3 0 0 1
  if [ "$case_name" = closed-stderr ]; then
    launch() { "${program[@]}" 2>&-; }
  else
    launch() { "${program[@]}" 0<&- 1>&- 2>&-; }
  fi
  start
  expect_only_the_box
  dismiss "$window"
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
stderr-without-reader)
  write_settings 640 480 2 3 0 0 1
  mkfifo "$work/pipe"
  exec 5<>"$work/pipe" 4>"$work/pipe" 5<&-
  rm "$work/pipe"
  launch() { "${program[@]}" 2>&4; }
  start
  expect_only_the_box
  dismiss "$window"
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
file-too-large)
  # stderr goes through a pipe: the limit would stop its writes to a file too.
  write_settings 640 480 2 1 0 0 1
  launch() {
    (ulimit -f 0 && exec "${program[@]}") 2>&1 >/dev/null | cat >&2
    return "${PIPESTATUS[0]}"
  }
  start
  click Option4
  click Command1
  expect_report_over_the_dialog
  dismiss "$box"
  expect_exit 1
  expect_fields 640 480 2 1 0 0 1
  # The limit refuses the first byte: nothing was written.
  grep -qxF "vardel-config: error: could not write \"$(pwd -P)/VrdelD3D.vdl\": the file would pass the file-size limit; the file was left as it was; raise the file-size limit (ulimit -f) and start the dialog again" "$work/stderr" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  ;;
no-display)
  write_settings 640 480 2 1 0 0 1
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" 2>"$work/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
  grep -q '^vardel-config: error: could not open the window' "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
