#!/usr/bin/env bash
# The built dialog saving where the system gets in the way: writes cut
# short and a failed fsync (fault libraries preloaded, see cut_writes.cpp
# and held_fsync.cpp). Each case checks the report, the exit status and the
# file's bytes afterwards.
# Usage: save_faults_e2e.sh PROGRAM CLICK_POINTS CUT_WRITES HELD_FSYNC CASE
set -euo pipefail
program_file=$(realpath "$1")
points=$(realpath "$2")
cut_writes=$(realpath "$3")
held_fsync=$(realpath "$4")
case_name=$5
here=$(cd "$(dirname "$0")" && pwd)

. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")
# Environment entries for the program alone.
program_env=()
launch() { exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program_env[@]}" "${program[@]}"; }

# Saves "800 X 600" with "Block fills" cleared through the dialog: the
# first and the last field change, so that a torn record shows.
save() {
  start
  click Option4
  click Check4
  click Command1
}

# Toolkit lines may come first; the report is the last line.
expect_report() {
  wait_for_report_box
  [ "$(tail -n 1 "$work/stderr")" = "vardel-config: error: $1" ] || fail "stderr: $(cat "$work/stderr")"
  dismiss "$box"
  expect_exit 1
}

fsync_fails=("$(preload_entry "$held_fsync")" HELD_FSYNC_ERROR=5)  # EIO

case "$case_name" in
cut-writes)
  # Cut to 10 bytes, the record goes in three calls, and the bytes after it
  # stay.
  write_settings 640 480 2 1 0 0 1 7 8 9
  program_env=("$(preload_entry "$cut_writes")" CUT_WRITES_LOG="$work/writes")
  save
  expect_exit 0
  expect_fields 800 600 2 1 0 0 0 7 8 9
  [ "$(cat "$work/writes")" = $'28 10\n18 10\n8 8' ] || fail "writes: $(cat "$work/writes")"
  ;;
fsync-fails)
  write_settings 640 480 2 1 0 0 1
  program_env=("${fsync_fails[@]}")
  save
  expect_report 'could not store "VrdelD3D.vdl" on disk: Input/output error; the file was left as it was'
  expect_fields 640 480 2 1 0 0 1
  ;;
cut-writes-fsync-fails)
  # An 8-byte file, which the Save extended to 28: cut back to its 8.
  write_settings 640 480
  program_env=("$(preload_entry "$cut_writes:$held_fsync")" HELD_FSYNC_ERROR=5 CUT_WRITES_LOG="$work/writes")
  save
  expect_report 'could not store "VrdelD3D.vdl" on disk: Input/output error; the file was left as it was'
  expect_fields 640 480
  # The Save's three calls, then the old 8 bytes.
  [ "$(cat "$work/writes")" = $'28 10\n18 10\n8 8\n8 8' ] || fail "writes: $(cat "$work/writes")"
  ;;
fsync-fails-for-the-restore-too)
  # The old bytes are back, but the system could not say they reached the
  # disk.
  write_settings 640 480 2 1 0 0 1
  program_env=("${fsync_fails[@]}" HELD_FSYNC_FAILURES=2)
  save
  expect_report 'could not store "VrdelD3D.vdl" on disk: Input/output error; the file may hold part of the new settings, as putting its old bytes back failed too: Input/output error'
  expect_fields 640 480 2 1 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
