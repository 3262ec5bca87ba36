#!/usr/bin/env bash
# Starts the built program on a private Xvfb display with a private session
# bus and accessibility bus, as a desktop with a screen reader runs it, and
# compares the tree AT-SPI offers under the window with the one the form
# description gives: every frame a named group holding its controls, a label
# for each of them, and each of them labelled by it.
# Usage: accessibility_e2e.sh PROGRAM GROUP_TREE
set -euo pipefail
program_file=$(realpath "$1")
group_tree=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/accessibility_bus.sh"
. "$here/e2e_common.sh"
program=("${launcher[@]}" "$program_file")

launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "${program[@]}"; }
start
"${launcher[@]}" "$group_tree" >"$work/expected"
/usr/bin/python3 "$here/accessible_tree.py" "Vardel D3D PSEmu Pro renderer" >"$work/actual" ||
  fail "could not read the tree; stderr: $(cat "$work/stderr")"
diff -u "$work/expected" "$work/actual" >&2 || fail "the tree over AT-SPI differs from the form's (- form, + AT-SPI)"
xdotool windowfocus --sync "$window" key Escape
expect_exit 0
echo "PASS: every frame is a named group holding and labelling its controls over AT-SPI"
