#!/usr/bin/env bash
# Runs Qt window tests on a real display instead of Qt's offscreen platform:
# a private Xvfb (x11). The test program's own arguments follow.
# Usage: qt_on_display.sh x11 PROGRAM [ARGUMENT...]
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
*)
  echo "unknown display $mode" >&2
  exit 2
  ;;
esac
