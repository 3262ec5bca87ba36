#!/usr/bin/env bash
# Starts vardel-config.exe under wine as a user would, in a fresh directory on
# a private Xvfb display, drives it with xdotool and checks the settings
# file's bytes and the exit status.
# Usage: e2e.sh WINE_RUN WINE_STATE PROGRAM CLICK_POINTS CASE
set -euo pipefail
wine_run=$1
wine_state=$2
program=$(realpath "$3")
click_points=$(realpath "$4")
case_name=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb-session.sh"

title='^Vardel D3D PSEmu Pro renderer$'
work=$(mktemp -d)
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Little-endian 32-bit fields, written as the file or as hex to compare.
hex_fields() { for f in "$@"; do printf '%08x' $((f & 0xFFFFFFFF)) | sed 's/\(..\)\(..\)\(..\)\(..\)/\4\3\2\1/'; done; }
write_fields() { printf "$(hex_fields "$@" | sed 's/../\\x&/g')" >VrdelD3D.vdl; }
expect_fields() {
  local actual
  actual=$(od -An -tx1 VrdelD3D.vdl | tr -d ' \n')
  [ "$actual" = "$(hex_fields "$@")" ] || fail "file holds $actual, expected $(hex_fields "$@")"
}

under_wine() { VARDEL_WINE_DISPLAY=$DISPLAY "$wine_run" "$wine_state" "$@"; }

start() {
  under_wine "$program" 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
}

click() {
  local x y
  read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' "$work/points")
  [ -n "$x" ] || fail "no control $1"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Waits for the program to end and checks its exit status.
expect_exit() {
  local status=0
  timeout 60 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
  wait "$program_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$work/stderr")"
}

start_private_display
trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true; rm -rf "$work"; stop_private_display' EXIT
under_wine "$click_points" >"$work/points"

case "$case_name" in
clicks-save)
  write_fields 640 480 2 1 0 0 1
  start
  click Option4
  click Check2
  click Command1
  expect_exit 0
  expect_fields 800 600 2 1 1 0 1
  ;;
keys-save)
  write_fields 640 480 2 1 0 0 1
  start
  click Option3  # already selected: only gives the window the focus
  xdotool key Tab Up Tab space Return
  expect_exit 0
  expect_fields 640 480 1 0 0 0 1
  ;;
no-file-cancel)
  start
  click Option4
  click Command2
  expect_exit 0
  [ -f VrdelD3D.vdl ] && [ ! -s VrdelD3D.vdl ] || fail "expected an empty VrdelD3D.vdl"
  [ "$(ls -A | wc -l)" -eq 3 ] || fail "unexpected files: $(ls -A)"  # the file, stderr and the points
  ;;
escape-cancels)
  write_fields 640 480 2 1 0 0 1
  start
  click Option5
  xdotool key Escape
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
alt-f4-closes)
  write_fields 640 480 2 1 0 0 1
  start
  click Option5
  click Check3
  xdotool key alt+F4
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
bad-flag)
  write_fields 640 480 2 3 0 0 1
  start
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [ "$geometry" != "271x200" ] || fail "the dialog was shown despite the bad flag"
  grep -q '^vardel-config: error: could not load "VrdelD3D.vdl": invalid property value: the check box "Animated Textures"' \
    "$work/stderr" || fail "stderr lacks the report: $(cat "$work/stderr")"
  xdotool mousemove --window "$window" 10 10 key Return
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
