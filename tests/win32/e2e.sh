#!/usr/bin/env bash
# Starts vardel-config.exe under wine as a user would, in a fresh directory on
# a private Xvfb display, drives it with xdotool and checks the settings
# file's bytes and the exit status. With VARDEL_WINE_VERSION=winxp, wine acts
# as Windows XP (scripts/wine-run.sh), and the case first checks that it does.
# Usage: e2e.sh WINE_RUN WINE_STATE PROGRAM CLICK_POINTS CASE
set -euo pipefail
wine_run=$1
wine_state=$2
program=$(realpath "$3")
click_points=$(realpath "$4")
case_name=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e_common.sh"

under_wine() { VARDEL_WINE_DISPLAY=$DISPLAY "$wine_run" "$wine_state" "$@"; }
launch() { under_wine "$program"; }
if [[ ${VARDEL_WINE_VERSION:-} == winxp ]]; then
  under_wine cmd /c ver | grep -q 'Windows 5\.1\.' || fail "wine does not act as Windows XP"
fi
points="$work/points"
# The settings file's full path as wine shows the work folder, on its drive
# Z:, the Unix root. The program's stderr lines end in CR LF.
physical=$(pwd -P)
settings_path="Z:${physical//\//\\}\\VrdelD3D.vdl"
under_wine "$click_points" >"$points"

# Picks "800 X 600" and presses Save, which the file refuses; Enter on the
# error box ends the program, whose one stderr line must be the report.
# Usage: save_refused WHY_AND_WHAT_TO_DO
save_refused() {
  start 120
  click Option4
  click Command1
  wait_for_report_box
  xdotool mousemove --window "$box" 10 10 key Return
  expect_exit 1
  tr -d '\r' <"$work/stderr" | grep -qxF "vardel-config: error: could not save \"$settings_path\": $1" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
}

case "$case_name" in
clicks-save)
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option4
  click Check2
  click Command1
  expect_exit 0
  expect_fields 800 600 2 1 1 0 1
  ;;
keys-save)
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option3  # It is selected already: the click only gives the window the focus.
  xdotool key Tab Up Tab space Return
  expect_exit 0
  expect_fields 640 480 1 0 0 0 1
  ;;
enter-on-cancel)
  # Seven Tab stops on from the display modes is Cancel, which Enter then
  # presses: the changed choice is never written.
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option5
  xdotool key Tab Tab Tab Tab Tab Tab Tab Return
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
modified-keys-ignored)
  # Held with Ctrl, Alt or the Windows key, navigation keys are someone
  # else's, the dialog manager's included: the plain Down after them still
  # starts from Option3, selected.
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option3
  xdotool key ctrl+Down ctrl+Tab alt+Down super+Tab Down Return
  expect_exit 0
  expect_fields 800 600 2 1 0 0 1
  ;;
modified-space-ignored)
  # Held with Ctrl or the Windows key, Space toggles none of the boxes each
  # click gave the focus; the Return after them saves what the clicks chose.
  # Alt+Space is left out: the window menu it opens waits for the user.
  write_settings 640 480 2 1 0 0 1
  start 120
  click Check2
  xdotool key ctrl+space
  click Check3
  xdotool key super+space Return
  expect_exit 0
  expect_fields 640 480 2 1 1 1 1
  ;;
no-file-cancel)
  start 120
  click Option4
  click Command2
  expect_exit 0
  [ -f VrdelD3D.vdl ] && [ ! -s VrdelD3D.vdl ] || fail "expected an empty VrdelD3D.vdl"
  [ "$(ls -A | wc -l)" -eq 3 ] || fail "unexpected files: $(ls -A)"  # the file, stderr and the points
  ;;
escape-cancels)
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option5
  xdotool key Escape
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
alt-f4-closes)
  write_settings 640 480 2 1 0 0 1
  start 120
  click Option5
  click Check3
  xdotool key alt+F4
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
bad-flag)
  write_settings 640 480 2 3 0 0 1
  start 120
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [ "$geometry" != "271x200" ] || fail "the dialog was shown despite the bad flag"
  tr -d '\r' <"$work/stderr" | grep -qxF "vardel-config: error: could not load \"$settings_path\": \"Animated Textures\" is 3, but a check box can only be 0 (unchecked), 1 (checked) or 2 (grayed); the file was left as it was; correct that value, or delete the file to start from empty settings" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  dismiss "$window"
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
device-file)
  # A link to a device wine cannot query: the dialog opens, and Save refuses
  # the device, writes nothing and leaves an error box over the window.
  ln -s /dev/full VrdelD3D.vdl
  save_refused "it is a device, not a file; it was left as it was; move it away, or start the dialog in another folder"
  ;;
read-only-mark)
  # Wine shows a file without write bits as marked read-only.
  write_settings 640 480 2 1 0 0 1
  chmod 444 VrdelD3D.vdl
  save_refused "it is marked read-only; the file was left as it was; clear its read-only mark and start the dialog again"
  expect_fields 640 480 2 1 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
