#!/usr/bin/env bash
# The built dialog saving where the system gets in the way: writes cut
# short and a failed fsync (fault libraries preloaded, see cut_writes.cpp
# and held_fsync.cpp), and a settings file on a read-only file system. Each
# case checks the report, the exit status and the file's bytes afterwards.
# Usage: save_faults_e2e.sh PROGRAM CLICK_POINTS CUT_WRITES HELD_FSYNC CASE
# The read-only and full-disk cases need root, for a mount in a mount
# namespace of its own (unshare -m); without root they are skipped with
# status 77.
set -euo pipefail
program_file=$(realpath "$1")
points=$(realpath "$2")
cut_writes=$(realpath "$3")
held_fsync=$(realpath "$4")
case_name=$5
here=$(cd "$(dirname "$0")" && pwd)

if [[ $case_name == @(read-only-file-system|full-disk) ]] && [ -z "${VARDEL_OWN_MOUNTS:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: $case_name mounts a file system, which needs root"
    exit 77
  fi
  # Its mount goes with the namespace, however the case ends.
  exec unshare -m --propagation private env VARDEL_OWN_MOUNTS=1 bash "$0" "$@"
fi

. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")
# Environment entries for the program alone, and the folder it starts in.
program_env=()
program_dir=$work
launch() { cd "$program_dir" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program_env[@]}" "${program[@]}"; }

# Sends signal $1 to the program once its Save's first write is in the file,
# then lets the second write go on.
signal_between_writes() {
  wait_until 20 "the Save never wrote" test -s "$work/writes"
  kill -s "$1" "$program_pid"
  # The signal is delivered at once; the wait only leaves it the time.
  sleep 0.3
  touch "$work/release"
}

# Saves "800 X 600" with "Block fills" cleared through the dialog: the
# first and the last field change, so that a torn record shows.
save() {
  start
  click Option4
  click Check4
  click Command1
}

# Toolkit lines may come first; the report is the last line. In $1, {path}
# stands for the settings file's full path in quotes.
expect_report() {
  local path
  path=\"$(cd "$program_dir" && pwd -P)/VrdelD3D.vdl\"
  wait_for_report_box
  [ "$(tail -n 1 "$work/stderr")" = "vardel-config: error: ${1//\{path\}/$path}" ] || fail "stderr: $(cat "$work/stderr")"
  dismiss "$box"
  expect_exit 1
}

fsync_fails=("$(preload_entry "$held_fsync")" HELD_FSYNC_ERROR=5)  # EIO

# The window as the program shows it at start, in file $1: grabbed once two
# grabs in a row agree, with the pointer away from it. Cancel ends the run.
grab_start() {
  local previous=
  xdotool mousemove 1000 700
  start
  # The error box has the dialog's title too, but not its size.
  [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')" = 271x200 ] ||
    fail "the dialog did not open; stderr: $(cat "$work/stderr")"
  for _ in $(seq 50); do
    import -window "$window" "ppm:$1"
    [ -n "$previous" ] && cmp -s "$1" "$previous" && break
    previous=$1.previous
    cp "$1" "$previous"
    sleep 0.1
  done
  [ -s "$1" ] || fail "the window could not be grabbed"
}

case "$case_name" in
signal-between-writes-*)
  # Between the first and the second write of a Save, a signal that asks
  # the program to end waits until the record is whole, then ends it as
  # the signal asks (128 + its number) with no report of ours. The program
  # starts with every such signal at its default action: bash would have
  # it ignore SIGINT and SIGQUIT in the background, and SIGQUIT dumps no
  # core here.
  signal=${case_name#signal-between-writes-}
  write_settings 640 480 2 1 0 0 1
  program=(env --default-signal=TERM,INT,HUP,QUIT "${program[@]}")
  program_env=("$(preload_entry "$cut_writes")" CUT_WRITES_LOG="$work/writes" CUT_WRITES_RELEASE="$work/release")
  ulimit -c 0
  save
  signal_between_writes "${signal^^}"
  expect_exit $((128 + $(kill -l "${signal^^}")))
  expect_fields 800 600 2 1 0 0 0
  [ "$(cat "$work/writes")" = $'28 10\n18 10\n8 8' ] || fail "writes: $(cat "$work/writes")"
  ! grep -q '^vardel-config:' "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
  ;;
full-disk)
  # An empty settings file on a small tmpfs that a second file has filled:
  # the Save's first write finds no room, and the file stays empty.
  mkdir "$work/full"
  mount -t tmpfs -o size=64k,mode=755 vardel-full "$work/full"
  eval "removal=$(trap -p EXIT | sed 's/^trap -- //; s/ EXIT$//')"
  trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
        umount "$work/full" || true; '"$removal" EXIT
  : >"$work/full/VrdelD3D.vdl"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
  program_dir=$work/full
  save
  expect_report 'could not write {path}: the disk is full; the file was left as it was; free some space on the disk and start the dialog again'
  [ ! -s "$work/full/VrdelD3D.vdl" ] || fail "the file holds $(od -An -tx1 "$work/full/VrdelD3D.vdl")"
  ;;
file-size-limit)
  # A file-size limit of 10 bytes cuts the first write there and refuses
  # the next: the 10 bytes go back, and the 36-byte file is as it was. The
  # report goes through a pipe, as stderr in a file would meet the limit.
  write_settings 640 480 2 1 0 0 1 7 8
  launch() {
    cd "$program_dir"
    (exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM prlimit --fsize=10 -- "${program[@]}") 2>&1 >/dev/null | cat >&2
    return "${PIPESTATUS[0]}"
  }
  save
  expect_report 'could not write {path}: only 10 of 28 bytes were written: the file would pass the file-size limit; the file was left as it was; raise the file-size limit (ulimit -f) and start the dialog again'
  expect_fields 640 480 2 1 0 0 1 7 8
  ;;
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
  expect_report 'could not store {path} on disk: Input/output error; the file was left as it was'
  expect_fields 640 480 2 1 0 0 1
  ;;
cut-writes-fsync-fails)
  # The Save extends an 8-byte file to 28, and the restore cuts it back to 8.
  write_settings 640 480
  program_env=("$(preload_entry "$cut_writes:$held_fsync")" HELD_FSYNC_ERROR=5 CUT_WRITES_LOG="$work/writes")
  save
  expect_report 'could not store {path} on disk: Input/output error; the file was left as it was'
  expect_fields 640 480
  # The log shows the Save's three calls, then the old 8 bytes.
  [ "$(cat "$work/writes")" = $'28 10\n18 10\n8 8\n8 8' ] || fail "writes: $(cat "$work/writes")"
  ;;
fsync-fails-for-the-restore-too)
  # The old bytes read back, but the system could not say they reached the
  # disk.
  write_settings 640 480 2 1 0 0 1
  program_env=("${fsync_fails[@]}" HELD_FSYNC_FAILURES=2)
  save
  expect_report 'could not store {path} on disk: Input/output error; the file was left as it was, though putting its old bytes back reported an error: Input/output error'
  expect_fields 640 480 2 1 0 0 1
  ;;
read-only-file-system)
  # What the record looks like loaded from a writable folder, and that the
  # pictures tell it from no record at all.
  write_settings 640 480 2 1 0 0 1
  grab_start "$work/loaded.ppm"
  click Command2
  expect_exit 0
  rm VrdelD3D.vdl
  grab_start "$work/empty.ppm"
  click Command2
  expect_exit 0
  ! cmp -s "$work/loaded.ppm" "$work/empty.ppm" || fail "the pictures do not show the loaded record"

  mkdir "$work/read-only"
  mount -t tmpfs -o size=64k,mode=755 vardel-read-only "$work/read-only"
  # Unmount once the program has ended, before the work folder is
  # removed, which the mount would refuse.
  eval "removal=$(trap -p EXIT | sed 's/^trap -- //; s/ EXIT$//')"
  trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
        umount "$work/read-only" || true; '"$removal" EXIT
  (cd "$work/read-only" && write_settings 640 480 2 1 0 0 1)
  mount -o remount,ro "$work/read-only"
  program_dir=$work/read-only
  grab_start "$work/read-only.ppm"
  # Two grabs in a row can agree before the last paint under an emulator:
  # wait, within bounds, for the picture of the loaded record.
  for _ in $(seq 50); do
    cmp -s "$work/loaded.ppm" "$work/read-only.ppm" && break
    sleep 0.2
    import -window "$window" "ppm:$work/read-only.ppm"
  done
  cmp -s "$work/loaded.ppm" "$work/read-only.ppm" || fail "the dialog does not show the record it read"
  click Option4
  click Command1
  expect_report 'could not save {path}: the file system it is on is read-only; the file was left as it was; copy it into a folder on a writable disk and start the dialog there'
  cd "$work/read-only"
  expect_fields 640 480 2 1 0 0 1
  cd "$work"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
