#!/usr/bin/env bash
# Runs Qt window tests on a real display instead of Qt's offscreen platform:
# a private Xvfb (x11), or a private headless sway at the given output scale
# (wayland SCALE). The test program's own arguments follow.
# Usage: qt_on_display.sh x11 PROGRAM [ARGUMENT...]
#        qt_on_display.sh wayland SCALE PROGRAM [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=$1
shift
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
case "$mode" in
x11)
  . "$here/../../scripts/xvfb-session.sh"
  start_private_display
  trap 'stop_private_display; rm -rf "$work"' EXIT
  env -u WAYLAND_DISPLAY VARDEL_TEST_QT_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$@"
  ;;
wayland)
  scale=$1
  shift
  . "$here/../wayland/sway_session.sh"
  start_sway "$scale"
  trap 'stop_sway; rm -rf "$work"' EXIT
  "${in_sway[@]}" VARDEL_TEST_QT_PLATFORM=wayland "$@"
  ;;
*)
  echo "unknown display $mode" >&2
  exit 2
  ;;
esac
