#!/usr/bin/env bash
# Starts the built dialog as a user would, in a fresh directory on a private
# Xvfb display, drives it with xdotool and checks the settings file's bytes.
# Usage: dialog_e2e.sh PROGRAM CLICK_POINTS CASE
set -euo pipefail
program=$(realpath "$1")
points=$(realpath "$2")
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"

launch() { "$program"; }

case "$case_name" in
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
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [ "$geometry" != "271x200" ] || fail "the dialog was shown despite the bad flag"
  grep -q 'could not load "VrdelD3D.vdl": invalid property value: the check box "Animated Textures"' "$work/stderr" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  xdotool mousemove --window "$window" 10 10 key Return
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
no-display)
  write_settings 640 480 2 1 0 0 1
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>"$work/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
  grep -q '^vardel-config: error: could not open the window' "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
