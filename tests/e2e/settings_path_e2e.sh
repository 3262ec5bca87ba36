#!/usr/bin/env bash
# The built dialog where the settings path is no file it may write: a FIFO
# owned by another user and only readable by the program's (at start and at
# Save it reports what the path is, instead of waiting for a writer), a
# folder in the way, a folder it may not write with no file yet, another
# user's file, and its own file marked read-only. Each case checks the exact
# report, that the box shows, the exit status and that nothing changed.
# Run as root, the program runs as nobody; the cases that need another
# user's file are skipped (status 77) otherwise.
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

# The report's exact line, {path} standing for the settings file's full
# path in quotes, in the box and then on stderr; and the exit status.
expect_report() {
  local path
  path=\"$(pwd -P)/VrdelD3D.vdl\"
  wait_for_report_box
  grep -qxF "vardel-config: error: ${1//\{path\}/$path}" "$work/stderr" ||
    fail "stderr lacks the report: $(cat "$work/stderr")"
  dismiss "$box"
  expect_exit 1
}

needs_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: $case_name needs a file of another user's, which needs root"
    exit 77
  fi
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
folder-in-the-way)
  mkdir VrdelD3D.vdl
  launch 2>"$work/stderr" &
  program_pid=$!
  window=
  expect_report 'could not load {path}: it is a folder, not a file; it was left as it was; move it away, or start the dialog in another folder'
  [ -d VrdelD3D.vdl ] && [ -z "$(ls -A VrdelD3D.vdl)" ] || fail "the folder changed"
  ;;
unwritable-folder)
  mkdir -m 555 "$work/locked"
  cd "$work/locked"
  launch 2>"$work/stderr" &
  program_pid=$!
  window=
  expect_report 'could not create {path}: you may not make files in its folder; no file was made; start the dialog in a folder you may write'
  [ -z "$(ls -A)" ] || fail "files were made: $(ls -A)"
  ;;
other-users-file)
  needs_root
  write_settings 640 480 2 1 0 0 1
  chmod 644 VrdelD3D.vdl
  start
  click Option4
  click Command1
  expect_report 'could not save {path}: it belongs to another user, root; the file was left as it was; ask root to let you write it, or copy it into a folder of your own and start the dialog there'
  expect_fields 640 480 2 1 0 0 1
  ;;
read-only-mark)
  write_settings 640 480 2 1 0 0 1
  chmod 444 VrdelD3D.vdl
  [ "$(id -u)" -ne 0 ] || chown 65534:65534 VrdelD3D.vdl
  start
  click Option4
  click Command1
  expect_report 'could not save {path}: it is marked read-only; the file was left as it was; clear its read-only mark and start the dialog again'
  expect_fields 640 480 2 1 0 0 1
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
