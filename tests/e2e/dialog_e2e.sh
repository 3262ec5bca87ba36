#!/usr/bin/env bash
# Starts the built dialog as a user would, in a fresh directory on a private
# Xvfb display, drives it with xdotool and checks the settings file's bytes.
# Usage: dialog_e2e.sh PROGRAM CLICK_POINTS CASE
set -euo pipefail
program=$(realpath "$1")
points=$(realpath "$2")
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb-session.sh"

title='^Vardel D3D PSEmu Pro renderer$'
work=$(mktemp -d)
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Little-endian 32-bit fields as a file, or its hex for comparing.
fields() { for f in "$@"; do printf '%08x' $((f & 0xFFFFFFFF)) | sed 's/\(..\)\(..\)\(..\)\(..\)/\\x\4\\x\3\\x\2\\x\1/'; done; }
write_fields() { printf "$(fields "$@")" >VrdelD3D.vdl; }
expect_fields() {
  local expected
  expected=$(printf "$(fields "$@")" | od -An -tx1 | tr -d ' \n')
  local actual
  actual=$(od -An -tx1 VrdelD3D.vdl | tr -d ' \n')
  [ "$actual" = "$expected" ] || fail "file holds $actual, expected $expected"
}

start() {
  "$program" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
}

click() {
  local x y
  read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' "$points")
  [ -n "$x" ] || fail "no control $1"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Waits for the program to end and checks its exit status.
expect_exit() {
  local status=0
  timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
  wait "$program_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$work/stderr")"
}

start_private_display
trap 'kill "${program_pid:-}" 2>/dev/null || true; rm -rf "$work"; stop_private_display' EXIT

case "$case_name" in
typical-run)
  write_fields 640 480 2 1 0 0 1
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
  write_fields 640 480 2 1 0 0 1
  start
  click Option1
  click Check4
  xdotool key Return
  expect_exit 0
  expect_fields 320 200 2 1 0 0 0
  ;;
closed-by-window-system)
  write_fields 640 480 2 1 0 0 1
  start
  click Option5
  click Check3
  /usr/bin/python3 "$here/close_window.py" "$window"
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
bad-flag)
  write_fields 640 480 2 3 0 0 1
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
  write_fields 640 480 2 1 0 0 1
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
