#!/usr/bin/env bash
# Starts the built dialog natively on Wayland, as a user would, under a
# private headless sway at the given output scale; drives it with keys and
# checks the settings file's bytes and how the program ended.
# Usage: dialog_wayland.sh PROGRAM SCALE CASE
#        dialog_wayland.sh PROGRAM SCALE repeated-exits FIRST LAST
set -euo pipefail
program_file=$(realpath "$1")
scale=$2
case_name=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e_common.sh"  # the work directory, the file's fields, expect_exit; an Xvfb display
. "$here/sway_session.sh"
program=("${launcher[@]}" "$program_file")

start_sway "$scale"
trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
      stop_sway; rm -rf "$work"; stop_private_display' EXIT

# Starts the program on the compositor and waits until its window has the
# keyboard; $window holds the window as sway's tree shows it.
start_wayland() {
  "${in_sway[@]}" "${program[@]}" 2>"$work/stderr" &
  program_pid=$!
  window=$(wait_focused "$program_pid") || fail "no window got the focus; stderr: $(cat "$work/stderr")"
}

# The dialog itself, not a message box: its title, and the designed size
# in logical pixels whatever the scale.
expect_dialog() {
  [ "$(jq -r .name <<<"$window")" = "Vardel D3D PSEmu Pro renderer" ] || fail "window: $window"
  [ "$(jq -r '"\(.window_rect.width)x\(.window_rect.height)"' <<<"$window")" = 271x200 ] || fail "window: $window"
  [ "$(jq -r .app_id <<<"$window")" = vardel-config ] || fail "not a native Wayland window: $window"
}

# Every window of the process in sway's tree, one JSON line each.
windows_of() {
  swaymsg -t get_tree | jq -c --argjson pid "$1" '.. | objects | select(.pid? == $pid)'
}

# The focused window of the process that is not the dialog, if any.
focused_box() {
  windows_of "$1" | jq -c 'select(.focused and .window_rect.width != 271)'
}

expect_stderr() { grep -q -- "$1" "$work/stderr" || fail "stderr lacks $1: $(cat "$work/stderr")"; }

case "$case_name" in
typical-run)
  # Focus starts on "640 X 480"; Down selects "800 X 600"; two Tabs pass the
  # palette group and "Animated Textures" to "Filtering", which space ticks.
  write_settings 640 480 2 1 0 0 1
  start_wayland
  expect_dialog
  keys -k Down -k Tab -k Tab -k Tab -k space -k Return
  expect_exit 0
  expect_fields 800 600 2 1 1 0 1
  ;;
escape)
  write_settings 640 480 2 1 0 0 1
  start_wayland
  keys -k Down -k Tab -k Tab -k space -k Escape
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
closed-by-compositor)
  write_settings 640 480 2 1 0 0 1
  start_wayland
  keys -k Down -k Tab -k Tab -k space
  swaymsg "[pid=$program_pid] kill" >/dev/null
  expect_exit 0
  expect_fields 640 480 2 1 0 0 1
  ;;
compositor-gone)
  write_settings 640 480 2 1 0 0 1
  start_wayland
  keys -k Down
  kill "$sway_pid"
  expect_exit 1
  expect_stderr '^vardel-config: error: .*Wayland compositor'
  expect_fields 640 480 2 1 0 0 1
  ;;
bad-flag)
  write_settings 640 480 2 3 0 0 1
  start_wayland
  [ "$(jq -r '"\(.window_rect.width)x\(.window_rect.height)"' <<<"$window")" != 271x200 ] ||
    fail "the dialog was shown despite the bad flag"
  expect_stderr "^vardel-config: error: could not load \"$(pwd -P)/VrdelD3D.vdl\": .*\"Animated Textures\""
  keys -k Return  # the report's OK
  expect_exit 1
  expect_fields 640 480 2 3 0 0 1
  ;;
failed-save)
  # The Save's flush fails (HELD_FSYNC_LIBRARY, see held_fsync.cpp) with the
  # window up: the box takes the focus over the dialog, which stays on the
  # output until the box is dismissed, and the program then ends at once.
  write_settings 640 480 2 1 0 0 1
  in_sway+=("$(preload_entry "$HELD_FSYNC_LIBRARY")" HELD_FSYNC_ERROR=5)  # EIO
  start_wayland
  expect_dialog
  keys -k Down -k Return
  deadline=$((SECONDS + 20))
  until box=$(focused_box "$program_pid") && [ -n "$box" ]; do
    ((SECONDS < deadline)) || fail "no error box took the focus; stderr: $(cat "$work/stderr")"
    sleep 0.05
  done
  dialog=$(windows_of "$program_pid" | jq -c 'select(.window_rect.width == 271 and .window_rect.height == 200)')
  [ "$(jq -r .visible <<<"$dialog")" = true ] || fail "the dialog was not shown during the report: $dialog"
  keys -k Return  # the report's OK
  timeout 10 tail -s 0.05 --pid="$program_pid" -f /dev/null || fail "the program did not end within 10 s"
  expect_status 1
  # sway 1.10 (Debian 13) gives a keyboard that joins a seat with none to the
  # focused window before that keyboard's keymap, as a keyboard without one,
  # and Qt warns of it. Each keys after the first is such a keyboard, as the
  # one before it went with its wtype: that line of Qt's is the test's doing.
  [ "$(grep -vx 'unknown keymap format: 0' "$work/stderr")" = \
    "vardel-config: error: could not store \"$(pwd -P)/VrdelD3D.vdl\" on disk: Input/output error; the file was left as it was" ] ||
    fail "stderr: $(cat "$work/stderr")"
  ;;
focus-look)
  # After each key of the table, the compositor's picture changes, and only
  # in the control the focus left, the one it reached and a push button
  # whose default look moved (FOCUS_CHANGE_PROGRAM, see focus_change.cpp).
  # Each row: the key, where the focus is, where it goes. The file selects
  # no option, so the arrows first move the focus alone; a Space selects
  # the focused option, and the arrows then select where they land. Tab and
  # Back-Tab go round the whole order.
  focus_rows=(
    "Tab - Option7"  # from "320 X 200", whose first focus is not framed
    "Down Option7 Option10"  # round the palette group's end
    "Up Option10 Option7"    # and back round its start
    "Up Option7 Option8"
    "Left Option8 Option9"
    "Right Option9 Option8"
    "Space Option8 Option8"  # selects "Multi palette"
    "Down Option8 Option7"
    "Down Option7 Option10"
    "Up Option10 Option7"
    "Up Option7 Option8"
    "Up Option8 Option9"
    "Left Option9 Option10"
    "Right Option10 Option9"
    "Right Option9 Option8"
    "BackTab Option8 Option1"
    "Down Option1 Option2"
    "Right Option2 Option3"
    "Left Option3 Option2"
    "Up Option2 Option1"
    "Up Option1 Option5"    # round the display mode group's start
    "Down Option5 Option1"  # and back round its end
    "Right Option1 Option2"
    "Down Option2 Option3"
    "Space Option3 Option3"  # selects "640 X 480"
    "Down Option3 Option4"
    "Down Option4 Option5"
    "Down Option5 Option1"
    "Up Option1 Option5"
    "Up Option5 Option4"
    "Left Option4 Option3"
    "Left Option3 Option2"
    "Right Option2 Option3"
    "Tab Option3 Option8"
    "Tab Option8 Check1"
    "Tab Check1 Check2"
    "Tab Check2 Check3"
    "Tab Check3 Check4"
    "Tab Check4 Command1"
    "Tab Command1 Command2"
    "Tab Command2 Option3"
    "BackTab Option3 Command2"
    "BackTab Command2 Command1"
    "BackTab Command1 Check4"
    "BackTab Check4 Check3"
    "BackTab Check3 Check2"
    "BackTab Check2 Check1"
    "BackTab Check1 Option8"
    "BackTab Option8 Option3"
  )
  press() {
    if [ "$1" = BackTab ]; then keys -M shift -k Tab -m shift; else keys -k "$1"; fi
  }
  # Takes pictures into $2 until one differs from $1. Qt paints a focus
  # move in one frame, so the first new picture is the whole change.
  await_change() {
    local deadline=$((SECONDS + 10))
    screenshot >"$2"
    while cmp -s "$1" "$2"; do
      ((SECONDS < deadline)) || return 1
      screenshot >"$2"
    done
  }
  write_settings 640 999 7 1 0 0 1  # a height and a palette mode of no option
  start_wayland
  expect_dialog
  # The client area's corner on the output, in logical pixels.
  window=$(wait_placed "$program_pid") || fail "sway never listed the window with its border"
  left=$(jq '.rect.x + .window_rect.x' <<<"$window")
  top=$(jq '.rect.y + .window_rect.y' <<<"$window")
  screenshot >"$work/before.ppm"
  failed=0
  for i in "${!focus_rows[@]}"; do
    row="row $((i + 1)) (${focus_rows[$i]})"
    read -r key from to <<<"${focus_rows[$i]}"
    press "$key"
    # Without a change the focus may yet move late and blur the next rows.
    await_change "$work/before.ppm" "$work/after.ppm" ||
      fail "$row: the screen did not change within 10 s; the later rows were not run"
    if "${launcher[@]}" "$FOCUS_CHANGE_PROGRAM" "$work/before.ppm" "$work/after.ppm" "$scale" "$left" "$top" \
      "$from" "$to" >"$work/change"; then
      echo "$row: $(tr '\n' ' ' <"$work/change")"
    else
      echo "FAIL: $row: $(tr '\n' ' ' <"$work/change")" >&2
      failed=$((failed + 1))
    fi
    mv "$work/after.ppm" "$work/before.ppm"
  done
  ((failed == 0)) || fail "$failed of ${#focus_rows[@]} rows failed"
  [ "$(window_of "$program_pid" | jq '.rect.x + .window_rect.x, .rect.y + .window_rect.y' | paste -sd ' ')" = "$left $top" ] ||
    fail "the window moved during the rows: $(window_of "$program_pid")"
  keys -k Escape
  expect_exit 0
  expect_fields 640 999 7 1 0 0 1
  ;;
wayland-unreachable)
  # The session names a Wayland display that is gone, and an X display works.
  write_settings 640 480 2 1 0 0 1
  launch() { env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$sway_dir/gone" XDG_RUNTIME_DIR="$sway_dir/program-runtime" "${program[@]}"; }
  start
  xdotool windowfocus --sync "$window" key Down Return
  expect_exit 0
  expect_fields 800 600 2 1 0 0 1
  ;;
user-platform-wins)
  write_settings 640 480 2 1 0 0 1
  launch() { QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY="$sway_socket" XDG_RUNTIME_DIR="$sway_dir/program-runtime" "${program[@]}"; }
  start
  [ -z "$(window_of "$program_pid")" ] || fail "the program chose Wayland over the user's QT_QPA_PLATFORM"
  xdotool windowfocus --sync "$window" key Escape
  expect_exit 0
  ;;
no-display)
  write_settings 640 480 2 1 0 0 1
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$sway_dir/program-runtime" "${program[@]}" \
    2>"$work/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
  [ "$(cat "$work/stderr")" = "vardel-config: error: could not open the window: the Wayland display \"$sway_dir/program-runtime/wayland-0\" could not be reached: No such file or directory" ] ||
    fail "stderr: $(cat "$work/stderr")"
  expect_fields 640 480 2 1 0 0 1
  ;;
save-while-compositor-dies)
  # The Save held while it stores the file (HELD_FSYNC_LIBRARY, see
  # held_fsync.cpp), and the compositor killed meanwhile: the Save finishes
  # and decides how the program ends.
  write_settings 640 480 2 1 0 0 1
  in_sway+=("$(preload_entry "$HELD_FSYNC_LIBRARY")" HELD_FSYNC_BEGUN="$work/begun" HELD_FSYNC_RELEASE="$work/release")
  start_wayland
  keys -k Down -k Return
  wait_until 30 "the Save never began" test -e "$work/begun"
  kill "$sway_pid"
  wait "$sway_pid" 2>/dev/null || true
  touch "$work/release"
  expect_exit 0
  [ ! -s "$work/stderr" ] || fail "stderr: $(cat "$work/stderr")"
  expect_fields 800 600 2 1 0 0 1
  ;;
repeated-exits)
  # Every way out, many times over: each run must end at once. This case
  # makes the runs FIRST to LAST of them; the run's number chooses the way out.
  for run in $(seq "$4" "$5"); do
    write_settings 640 480 2 1 0 0 1
    start_wayland
    case $((run % 4)) in
    0) keys -k Down -k Return; expected=(800 600 2 1 0 0 1) ;;
    1) keys -k Down -k Escape; expected=(640 480 2 1 0 0 1) ;;
    2) keys -k Tab -k Tab -k Tab -k space -k Tab -k Tab -k Tab -k Tab -k space; expected=(640 480 2 1 0 0 1) ;;
    3) swaymsg "[pid=$program_pid] kill" >/dev/null; expected=(640 480 2 1 0 0 1) ;;
    esac
    timeout 10 tail -s 0.05 --pid="$program_pid" -f /dev/null || fail "run $run: the program did not end within 10 s"
    # The keys went through the compositor, so none can be held on the X display.
    expect_status 0
    expect_fields "${expected[@]}"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name${4:+ $4 to $5} at scale $scale"
