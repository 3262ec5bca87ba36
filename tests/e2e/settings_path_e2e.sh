#!/usr/bin/env bash
# The built dialog with a FIFO at the settings path, owned by another user
# and only readable by the program's: at start and at Save it reports what
# the path is, instead of waiting for a writer, and writes nothing.
# Usage: settings_path_e2e.sh PROGRAM CLICK_POINTS CASE
set -euo pipefail
program=$(realpath "$1")
points=$(realpath "$2")
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"

# Run as root, the program runs as nobody and the FIFO stays root's.
as_program_user=()
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ]; then
  as_program_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # nobody may not reach the build tree (a checkout under /root): it runs a
  # copy from the work folder.
  mkdir "$work/bin"
  cp "$program" "$work/bin/"
  chmod -R a+rX "$work/bin"
  program=$work/bin/$(basename "$program")
fi
launch() { "${as_program_user[@]}" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${launcher[@]}" "$program"; }

fifo_in_place() {
  rm -f VrdelD3D.vdl
  mkfifo -m 444 VrdelD3D.vdl
}

expect_report_and_fifo() {
  wait_for_report_box
  grep -qxF "vardel-config: error: could not $1 \"$(pwd -P)/VrdelD3D.vdl\": it is a FIFO, not a file; it was left as it was; move it away, or start the dialog in another folder" "$work/stderr" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  dismiss "$box"
  expect_exit 1
  [ -p VrdelD3D.vdl ] || fail "the FIFO was replaced"
}

case "$case_name" in
fifo-at-start)
  fifo_in_place
  launch 2>"$work/stderr" &
  program_pid=$!
  window=
  expect_report_and_fifo load
  ;;
fifo-at-save)
  write_settings 640 480 2 1 0 0 1
  chmod 644 VrdelD3D.vdl
  start
  fifo_in_place
  click Option4
  click Command1
  expect_report_and_fifo save
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
