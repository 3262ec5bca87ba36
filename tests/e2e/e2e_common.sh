# Sourced by the end-to-end scripts: a fresh working directory, the settings
# file as fields, and a user's clicks on the dialog. The sourcing script
# defines launch, which starts the program in the background.
# VARDEL_LAUNCHER, if set, is the command that starts a program built for
# another machine (qemu-aarch64); "${launcher[@]}" PROGRAM keeps $! the
# program's pid.
here_e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scripts=$(cd "$here_e2e/../../scripts" && pwd)
. "$scripts/xvfb-session.sh"
. "$scripts/settings-fixture.sh"

title='^Vardel D3D PSEmu Pro renderer$'
read -ra launcher <<<"${VARDEL_LAUNCHER:-}"

# The environment entry that preloads library $1 into the program alone.
# qemu-user is a build-machine program that cannot load a library of the
# program's machine, so it is asked to set LD_PRELOAD in the program's
# environment instead of its own.
preload_entry() {
  if [[ ${launcher[0]:-} == qemu-* ]]; then
    echo "QEMU_SET_ENV=LD_PRELOAD=$1"
  else
    echo "LD_PRELOAD=$1"
  fi
}
work=$(mktemp -d)
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to $1 seconds for the command after $2 to succeed; fails with
# the message $2 if it never does.
wait_until() {
  local deadline=$((SECONDS + $1)) message=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "$message"
    sleep 0.02
  done
}

expect_fields() {
  local actual
  actual=$(od -An -tx1 VrdelD3D.vdl | tr -d ' \n')
  [ "$actual" = "$(settings_hex "$@")" ] || fail "file holds $actual, expected $(settings_hex "$@")"
}

# Starts the program and waits for its window; waits up to $1 seconds.
start() {
  launch 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout "${1:-20}" xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
}

# Clicks a control where a user aims, from the "name x y" lines in $points.
click() {
  local x y
  read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' "$points")
  [ -n "$x" ] || fail "no control $1"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Waits for the error box, which has the dialog's title, beside the window.
wait_for_report_box() {
  local deadline=$((SECONDS + 20))
  box=
  while [ -z "$box" ] && ((SECONDS < deadline)); do
    box=$(xdotool search --onlyvisible --name "$title" | grep -vx "$window" | head -n 1) || sleep 0.05
  done
  [ -n "$box" ] || fail "no error box appeared; stderr: $(cat "$work/stderr")"
}

# Keys go to the window under the pointer (there is no window manager) as
# plain key events, never with `key --window`: when the key closes that
# window, xdotool fails with BadWindow before the release, and the key stays
# held and repeats into the next program on the display.
dismiss() {
  xdotool mousemove --window "$1" 10 10
  xdotool key Return
}

# Waits for the program to end and checks its exit status. The wait is half
# a script's time limit, so that a program that never ends is reported as
# such, with what it printed, rather than as a test that ran out of time.
expect_status() {
  local status=0
  timeout 30 tail -s 0.05 --pid="$program_pid" -f /dev/null || fail "the program did not end"
  wait "$program_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$work/stderr")"
}

# expect_status, and that the program left no key held down on the X display.
expect_exit() {
  local held
  expect_status "$1"
  held=$(/usr/bin/python3 "$here_e2e/held_keys.py")
  [ -z "$held" ] || fail "keys left held down: $held"
}

start_private_display
trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
      rm -rf "$work"; stop_private_display' EXIT
