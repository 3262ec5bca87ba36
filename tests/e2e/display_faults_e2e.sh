#!/usr/bin/env bash
# The built dialog when its display fails: before the window (bad scale
# factors, a wrong platform, a broken Wayland socket) and while it is up
# (the X server going away, also during a Save). Each ends with the
# program's own report or the Save's own result.
# Usage: display_faults_e2e.sh PROGRAM CLICK_POINTS HELD_FSYNC_LIBRARY CASE
set -euo pipefail
program_file=$(realpath "$1")
points=$(realpath "$2")
held_fsync=$(realpath "$3")
case_name=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")
trap 'kill "${program_pid:-}" "${fake_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" "${fake_pid:-}" 2>/dev/null || true
      rm -rf "$work"; stop_private_display' EXIT
# A runtime directory of its own keeps Qt from warning about a missing one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}"; }

# Runs the program to its end with the given environment changes; $status
# is its exit status.
run_to_end() {
  status=0
  timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "${program[@]}" 2>"$work/stderr" || status=$?
}

expect_report() {
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1; stderr: $(cat "$work/stderr")"
  [ "$(cat "$work/stderr")" = "vardel-config: error: $1" ] || fail "stderr: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
}

# Waits for the program's end once its display is gone: no key check, as
# there is no display left to ask.
expect_end() {
  status=0
  timeout 60 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
  wait "$program_pid" || status=$?
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stderr: $(cat "$work/stderr")"
}

kill_x_server() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
}

wait_for_file() { wait_until 30 "$1 never appeared" test -e "$1"; }

# A Save held while it stores the file, and the X server killed meanwhile.
save_while_x_server_dies() {
  write_settings 640 480 2 1 0 0 1
  launch() {
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$(preload_entry "$held_fsync")" \
      HELD_FSYNC_BEGUN="$work/begun" HELD_FSYNC_RELEASE="$work/release" "${program[@]}"
  }
  start
  click Option4
  click Command1
  wait_for_file "$work/begun"
  kill_x_server
  touch "$work/release"
}

# A Wayland socket that accepts and then fails, with or without an X
# display beside it.
fake_compositor() {
  python3 "$here/../wayland/fake_compositor.py" "$work/wayland-fake" "$1" &
  fake_pid=$!
  wait_for_file "$work/wayland-fake"
}

# Waits up to 60 s for the window of process $1 ($2 says when, for the
# failure); with may-end as $3, the process may end first instead.
wait_for_window_of() {
  local deadline=$((SECONDS + 60))
  window=
  while [ -z "$window" ]; do
    if ! kill -0 "$1" 2>/dev/null; then
      [ "${3:-}" = may-end ] || fail "$2: the program ended without a window; stderr: $(cat "$work/stderr")"
      return 0
    fi
    ((SECONDS < deadline)) || fail "$2: neither an end nor a window; stderr: $(cat "$work/stderr")"
    window=$(xdotool search --all --onlyvisible --pid "$1" --name "$title" 2>/dev/null | head -n 1) || sleep 0.05
  done
}

# One row of x-server-faults, in a subshell with its own folder and its own
# fake X server, which accepts and then fails, over a local socket or TCP on
# the loopback address: the program, given the fake's display in DISPLAY or in Qt's
# -display option (which names it before DISPLAY does), ends with the
# report that the display WHAT.
# Usage: x_server_fault TRANSPORT BEHAVIOUR DISPLAY|-display WHAT
x_server_fault() (
  local row="$work/rows/$1-$2$3" display fake status=0
  mkdir -p "$row"
  cd "$row"
  python3 "$here/fake_x_server.py" "$1" "$2" "$row/x-display" &
  fake=$!
  trap 'kill "$fake" 2>/dev/null || true; wait "$fake" 2>/dev/null || true' EXIT
  wait_for_file "$row/x-display"
  display=$(cat "$row/x-display")
  if [ "$3" = -display ]; then
    timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" -display "$display" 2>"$row/stderr" || status=$?
  else
    timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "${program[@]}" 2>"$row/stderr" || status=$?
  fi
  [ "$status" -eq 1 ] || fail "$1 $2 $3: exit status $status, expected 1; stderr: $(cat "$row/stderr")"
  [ "$(cat "$row/stderr")" = "vardel-config: error: could not open the window: the X display \"$display\" $4" ] ||
    fail "$1 $2 $3: stderr: $(cat "$row/stderr")"
  [ ! -e VrdelD3D.vdl ] || fail "$1 $2 $3: a settings file was made"
)

case "$case_name" in
x-server-faults)
  # Each ends in our report within the display's limit, and no settings
  # file is made. The rows that end at once run first, one after another:
  # the limit also bounds the program's own start, which the others' load
  # would slow under an emulator. The rows that wait out the limit then run
  # side by side, each in a folder of its own with a fake server of its own.
  waiting=()
  while IFS='|' read -r transport behaviour named what; do
    if [ "$what" = "could not be opened" ]; then
      x_server_fault "$transport" "$behaviour" "$named" "$what" </dev/null
    else
      waiting+=("$transport|$behaviour|$named|$what")
    fi
  done <<'ROWS'
local|silent|DISPLAY|did not answer within 3 seconds
local|garbage|DISPLAY|did not answer within 3 seconds
local|garbage-close|DISPLAY|could not be opened
local|half|DISPLAY|did not answer within 3 seconds
local|absent|DISPLAY|could not be opened
tcp|silent|DISPLAY|did not answer within 3 seconds
tcp|garbage|DISPLAY|did not answer within 3 seconds
tcp|garbage-close|DISPLAY|could not be opened
tcp|half|DISPLAY|did not answer within 3 seconds
tcp|absent|DISPLAY|could not be opened
tcp|silent|-display|did not answer within 3 seconds
ROWS
  rows=()
  for row in "${waiting[@]}"; do
    IFS='|' read -r transport behaviour named what <<<"$row"
    x_server_fault "$transport" "$behaviour" "$named" "$what" &
    rows+=($!)
  done
  failed=0
  for row in "${rows[@]}"; do wait "$row" || failed=$((failed + 1)); done
  [ "$failed" -eq 0 ] || fail "$failed of the X server rows failed"
  ;;
x-server-gone)
  # Qt's debug lines stand for anything said before the fault.
  write_settings 640 480 2 1 0 0 1
  launch() { QT_LOGGING_RULES='qt.qpa.*=true' env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}"; }
  start
  click Option4
  kill_x_server
  expect_end 1
  [ "$(tail -n 1 "$work/stderr")" = "vardel-config: error: the window was lost: the X server went away" ] ||
    fail "stderr ends: $(tail -n 3 "$work/stderr")"
  [ "$(wc -l <"$work/stderr")" -gt 1 ] || fail "what was said before the fault was lost: $(cat "$work/stderr")"
  ! grep -q 'X11 connection broke' "$work/stderr" || fail "Qt's own line instead of ours: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
save-while-x-server-dies)
  save_while_x_server_dies
  expect_end 0
  [ ! -s "$work/stderr" ] || fail "stderr: $(cat "$work/stderr")"
  expect_fields 800 600 2 1 0 0 1
  ;;
failed-save-while-x-server-dies)
  export HELD_FSYNC_ERROR=5  # EIO
  save_while_x_server_dies
  expect_end 1
  [ "$(cat "$work/stderr")" = "vardel-config: error: could not store \"$(pwd -P)/VrdelD3D.vdl\" on disk: Input/output error; the file was left as it was" ] ||
    fail "stderr: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
wayland-closes-x11-used | wayland-silent-x11-used)
  write_settings 640 480 2 1 0 0 1
  fake_compositor "$(cut -d- -f2 <<<"$case_name")"
  launch() { WAYLAND_DISPLAY="$work/wayland-fake" env -u QT_QPA_PLATFORM "${program[@]}"; }
  start
  xdotool mousemove --window "$window" 10 10
  xdotool key Down Return
  expect_exit 0
  expect_fields 800 600 2 1 0 0 1
  ;;
descriptor-limits | memory-limits)
  # Under an emulator the limits would bind the emulator, not the program.
  if [ "${#launcher[@]}" -gt 0 ]; then
    echo "SKIP: $case_name under ${launcher[0]}"
    exit 77
  fi
  ;;&
descriptor-limits)
  # With no room to raise it, each limit too low for the toolkit gets our
  # line, before any file is made; the dynamic loader alone needs a fourth
  # descriptor, so at 3 it refuses to start the program at all. A soft limit
  # below a hard one is raised to it first.
  # The program starts with its standard descriptors alone, as from a
  # terminal; the test's own are closed first.
  only_standard_descriptors='for fd in /proc/$$/fd/*; do n=${fd##*/}; ((n <= 2)) || eval "exec $n>&-"; done; exec "$@"'
  for limit in $(seq 3 16); do
    rm -f VrdelD3D.vdl
    status=0
    timeout 20 bash -c "$only_standard_descriptors" _ env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM prlimit --nofile="$limit:$limit" "${program[@]}" 2>"$work/stderr" || status=$?
    if [ "$limit" -eq 3 ]; then
      [ "$status" -eq 127 ] || fail "at 3: exit status $status, expected the loader's 127; stderr: $(cat "$work/stderr")"
    else
      [ "$status" -eq 1 ] || fail "at $limit: exit status $status, expected 1; stderr: $(cat "$work/stderr")"
      [ "$(cat "$work/stderr")" = "vardel-config: error: could not open the window: the descriptor limit is $limit, but the window needs at least 32" ] ||
        fail "at $limit: stderr: $(cat "$work/stderr")"
    fi
    [ ! -e VrdelD3D.vdl ] || fail "at $limit: a settings file was made"
  done
  write_settings 640 480 2 1 0 0 1
  bash -c "$only_standard_descriptors" _ env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM prlimit --nofile=5:4096 \
    "${program[@]}" 2>"$work/stderr" &
  program_pid=$!
  wait_for_window_of "$program_pid" "with a soft limit of 5 below a hard one of 4096"
  dismiss "$window"
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
memory-limits)
  # From too little memory to start at all to enough for the window: each
  # run ends, or shows its window, within seconds, and never says that the
  # display was lost or could not be opened.
  for megabytes in $(seq 60 4 140); do
    rm -f VrdelD3D.vdl
    prlimit --as=$((megabytes << 20)) env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" 2>"$work/stderr" &
    program_pid=$!
    window=
    wait_for_window_of "$program_pid" "at $megabytes MB" may-end
    [ -z "$window" ] || dismiss "$window"
    status=0
    wait "$program_pid" || status=$?
    ! grep -Eq 'window was lost|went away|could not be opened|no display' "$work/stderr" ||
      fail "at $megabytes MB, memory is called a display's fault: $(cat "$work/stderr")"
    if [ "$status" -eq 1 ]; then
      tail -n 1 "$work/stderr" | grep -q '^vardel-config: error: ' || fail "at $megabytes MB: stderr: $(cat "$work/stderr")"
    fi
    echo "$megabytes MB: status $status: $(tail -n 1 "$work/stderr")"
  done
  ;;
wayland-unused-connection-closed)
  # The user's list starts with a Wayland platform Qt lacks, so Qt goes on
  # to X11 and never takes the connection handed over to it: the compositor
  # must not keep it while the window is up.
  write_settings 640 480 2 1 0 0 1
  fake_compositor then-idle
  launch() { QT_QPA_PLATFORM='wayland-none;xcb' WAYLAND_DISPLAY="$work/wayland-fake" "${program[@]}"; }
  start
  wait_until 20 "the compositor still holds the connection Qt never took" test -s "$work/wayland-fake.closed"
  dismiss "$window"
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
held-messages)
  # What Qt says while it starts is held until a display is found, and then
  # said.
  write_settings 640 480 2 1 0 0 1
  launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" -style bogus; }
  start
  dismiss "$window"
  expect_exit 0
  grep -q "invalid style override 'bogus'" "$work/stderr" || fail "Qt's word on the style was lost: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
wayland-closes-no-x11)
  write_settings 640 480 2 1 0 0 1
  fake_compositor closes
  run_to_end -u DISPLAY WAYLAND_DISPLAY="$work/wayland-fake"
  expect_report "could not open the window: the Wayland display \"$work/wayland-fake\" closed the connection"
  ;;
wayland-silent-no-x11)
  write_settings 640 480 2 1 0 0 1
  fake_compositor silent
  run_to_end -u DISPLAY WAYLAND_DISPLAY="$work/wayland-fake"
  expect_report "could not open the window: the Wayland display \"$work/wayland-fake\" did not answer within 3 seconds"
  ;;
user-wayland-silent)
  # The user asked for Wayland alone: X11 is not taken behind their back.
  write_settings 640 480 2 1 0 0 1
  fake_compositor silent
  status=0
  timeout 60 env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-fake" "${program[@]}" 2>"$work/stderr" || status=$?
  expect_report "could not open the window: the Wayland display \"$work/wayland-fake\" did not answer within 3 seconds"
  ;;
wrong-platform)
  write_settings 640 480 2 1 0 0 1
  status=0
  timeout 60 env QT_QPA_PLATFORM=foo "${program[@]}" 2>"$work/stderr" || status=$?
  expect_report 'could not open the window: QT_QPA_PLATFORM is "foo", but this build can use "wayland" or "xcb"'
  ;;
scale-factors)
  for row in QT_SCALE_FACTOR=0 QT_SCALE_FACTOR=-1 QT_SCALE_FACTOR=nan QT_SCALE_FACTOR=inf QT_SCALE_FACTOR=abc \
             QT_SCALE_FACTOR=1e9 QT_SCALE_FACTOR=1e308 QT_SCALE_FACTOR=1e-300 QT_SCALE_FACTOR=1000 \
             QT_SCALE_FACTOR=0.05 QT_SCALE_FACTOR=16.5 'QT_SCREEN_SCALE_FACTORS=1;0' \
             'QT_SCREEN_SCALE_FACTORS=DP-1=2;HDMI-1=nan' 'QT_SCREEN_SCALE_FACTORS=1;1e9' \
             'QT_SCREEN_SCALE_FACTORS=1000'; do
    write_settings 640 480 2 1 0 0 1
    run_to_end "$row"
    case "${row%%=*}" in
    QT_SCALE_FACTOR) rule="a scale factor must be a number from 0.1 to 16" ;;
    *) rule="each screen's scale factor must be a number from 0.1 to 16" ;;
    esac
    expect_report "could not open the window: ${row%%=*} is \"${row#*=}\", but $rule"
  done
  ;;
densities)
  # Each factor within its bound, their product or the font density not:
  # refused before any file is made, naming what made it so.
  scale_rule="but a scale must be from 0.1 to 16"
  font_rule="but a font density must be a number from 9.6 to 1536 dpi"
  while IFS='|' read -r xft_dpi variables report; do
    rm -f VrdelD3D.vdl
    echo "Xft.dpi: $xft_dpi" | xrdb -merge
    read -ra given <<<"$variables"
    run_to_end "${given[@]}"
    [ "$status" -eq 1 ] || fail "$variables at $xft_dpi dpi: exit status $status; stderr: $(cat "$work/stderr")"
    [ "$(cat "$work/stderr")" = "vardel-config: error: could not open the window: $report" ] ||
      fail "$variables at $xft_dpi dpi: stderr: $(cat "$work/stderr")"
    [ ! -e VrdelD3D.vdl ] || fail "$variables at $xft_dpi dpi: a settings file was made"
  done <<ROWS
96|QT_SCALE_FACTOR=16 QT_SCREEN_SCALE_FACTORS=16|the window's scale would be 256, the product of QT_SCALE_FACTOR 16 and QT_SCREEN_SCALE_FACTORS 16, $scale_rule
96|QT_SCALE_FACTOR=0.1 QT_SCREEN_SCALE_FACTORS=0.1|the window's scale would be 0.01, the product of QT_SCALE_FACTOR 0.1 and QT_SCREEN_SCALE_FACTORS 0.1, $scale_rule
288|QT_SCALE_FACTOR=8|the window's scale would be 24, the product of QT_SCALE_FACTOR 8 and Xft.dpi's 3, $scale_rule
96|QT_SCALE_FACTOR=16 QT_FONT_DPI=192|the window's scale would be 32, the product of QT_SCALE_FACTOR 16 and QT_FONT_DPI's 2, $scale_rule
9600|A=1|Xft.dpi is 9600, $font_rule
2000000000|A=1|Xft.dpi is 2000000000, $font_rule
5|A=1|Xft.dpi is 5, $font_rule
96|QT_FONT_DPI=100000|QT_FONT_DPI is "100000", $font_rule
96|QT_FONT_DPI=2000000000|QT_FONT_DPI is "2000000000", $font_rule
ROWS
  # Xft.dpi at its most still gives the window.
  echo "Xft.dpi: 1536" | xrdb -merge
  write_settings 640 480 2 1 0 0 1
  start 60
  size=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
  [ "$size" = 4336x3200 ] || fail "at Xft.dpi 1536 the window is $size, expected 4336x3200"
  dismiss "$window"
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
scale-factor-limits)
  # The largest and smallest factors taken give the window they say, and
  # it still answers its keys.
  for row in 16:4336x3200 0.1:27x20; do
    write_settings 640 480 2 1 0 0 1
    launch() { QT_SCALE_FACTOR=${row%%:*} env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}"; }
    start 60
    size=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
    [ "$size" = "${row#*:}" ] || fail "at QT_SCALE_FACTOR=${row%%:*} the window is $size, expected ${row#*:}"
    dismiss "$window"
    expect_exit 0
    expect_fields 640 480 2 1 0 0 1
  done
  ;;
compositor-breaks-after-probe)
  # The compositor answers the program's probe, then fails Qt's own
  # connection; with DISPLAY set as well, the program cannot go back to
  # X11 once Qt has chosen Wayland, and reports the same.
  fake="\"$work/wayland-fake\""
  # The garbage is the start of a message longer than itself. libwayland
  # from 1.23 on (Debian 13) answers an end of the connection with the bytes
  # it holds, so a close with part of a message unread never reaches Qt:
  # the connection waits as on a silent compositor, and the watchdog ends it.
  # Before 1.23 (Debian 12) the close is reported as such.
  wayland_version=$(dpkg-query -W -f='${Version}\n' libwayland-client0 | head -n 1)
  if dpkg --compare-versions "$wayland_version" ge 1.23; then
    garbage_then_closed="did not answer within 3 seconds"
  else
    garbage_then_closed="closed the connection"
  fi
  # Qt 6.8 (Debian 13) says nothing of a connection that fails in its
  # first round trip, so the program, which watches that connection, can
  # tell a close but has no reason to give for a failure; Qt 6.4 (Debian 12)
  # gives the Wayland library's. The last column is the report without one.
  report="vardel-config: error: could not open the window: the Wayland display $fake"
  while IFS='|' read -r behaviour x11 what without_reason; do
    write_settings 640 480 2 1 0 0 1
    fake_compositor "$behaviour"
    if [ "$x11" = x11 ]; then display=(); else display=(-u DISPLAY); fi
    run_to_end "${display[@]}" WAYLAND_DISPLAY="$work/wayland-fake"
    [ "$status" -eq 1 ] || fail "$behaviour: exit status $status, expected 1; stderr: $(cat "$work/stderr")"
    last=$(tail -n 1 "$work/stderr")
    [ "$last" = "$report $what" ] || { [ -n "$without_reason" ] && [ "$last" = "$report $without_reason" ]; } ||
      fail "$behaviour: stderr ends: $(tail -n 3 "$work/stderr")"
    [ "$(grep -c vardel-config "$work/stderr")" -eq 1 ] || fail "$behaviour: stderr: $(cat "$work/stderr")"
    expect_fields 640 480 2 1 0 0 1
    kill "$fake_pid"
    wait "$fake_pid" 2>/dev/null || true
    rm -f "$work/wayland-fake"
  done <<ROWS
then-stall|no-x11|did not answer within 3 seconds
then-stall|x11|did not answer within 3 seconds
then-garbage|no-x11|did not answer within 3 seconds
then-garbage-close|no-x11|$garbage_then_closed
then-close|no-x11|closed the connection
then-malformed|no-x11|failed: Invalid argument|failed
ROWS
  # libwayland's own line comes before ours.
  grep -q '^message too short' "$work/stderr" || fail "libwayland said nothing of the malformed message: $(cat "$work/stderr")"
  ;;
wayland-socket-broken)
  # The cases hand over descriptor 5 as a regular file or a FIFO with no
  # writer, and 99 closed (an emulator that starts the program may hold low descriptors of its
  # own); 0 is the standard input, here /dev/null.
  touch "$work/file"
  mkfifo "$work/fifo"
  while IFS='|' read -r value opened what; do
    write_settings 640 480 2 1 0 0 1
    status=0
    case "$opened" in
    file) exec 5<"$work/file" ;;
    fifo) exec 5<>"$work/fifo" ;;
    *) exec 5<&- 99<&- ;;
    esac
    timeout 60 env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_SOCKET="$value" "${program[@]}" 2>"$work/stderr" </dev/null ||
      status=$?
    exec 5<&-
    expect_report "could not open the window: WAYLAND_SOCKET is \"$value\", which is not a connected socket ($what)"
  done <<'ROWS'
0|none|a character device
5|file|a regular file
5|fifo|a FIFO
99|none|no open descriptor
wayland-0|none|not a descriptor's number
ROWS
  ;;
wayland-socket-broken-x11-used)
  write_settings 640 480 2 1 0 0 1
  touch "$work/file"
  launch() { WAYLAND_SOCKET=5 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" 5<"$work/file"; }
  start
  xdotool mousemove --window "$window" 10 10
  xdotool key Down Return
  expect_exit 0
  expect_fields 800 600 2 1 0 0 1
  ;;
platform-option-unknown)
  # With an X server answering, and no settings file: none is made.
  for options in "-platform bogus" "-platformpluginpath $work/none -platform bogus" "--platform bogus"; do
    status=0
    read -ra given <<<"$options"
    timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" "${given[@]}" 2>"$work/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$options: exit status $status, expected 1; stderr: $(cat "$work/stderr")"
    [ "$(cat "$work/stderr")" = \
      'vardel-config: error: could not open the window: -platform is "bogus", but this build can use "wayland" or "xcb"' ] ||
      fail "$options: stderr: $(cat "$work/stderr")"
    [ ! -e VrdelD3D.vdl ] || fail "$options: a settings file was made"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
