#!/usr/bin/env bash
# Grabs Form1's window on Qt's offscreen platform under the styles a user
# can ask for, with -style or QT_STYLE_OVERRIDE, and checks that the one
# asked for is the one drawn: Windows and Fusion differ, either way of asking
# gives the same window, and a style Qt lacks is named on stderr and leaves
# the default look.
# VARDEL_LAUNCHER, if set, starts a grab built for another machine
# (qemu-aarch64), as for the other end-to-end scripts.
# Usage: style_e2e.sh QT_WINDOW_GRAB
set -euo pipefail
read -ra launcher <<<"${VARDEL_LAUNCHER:-}"
grab=("${launcher[@]}" "$(realpath "$1")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -m 700 runtime

fail() { echo "FAIL: $*" >&2; exit 1; }

# The caller's own theme and style stay out of every run.
run() {
  env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE XDG_RUNTIME_DIR="$work/runtime" "$@" >/dev/null
}
same() { cmp -s "$1" "$2"; }

run "${grab[@]}" default.ppm 2>default.err || fail "no grab without a style: $(cat default.err)"
run "${grab[@]}" fusion.ppm -style fusion 2>/dev/null || fail "no grab with -style fusion"
run "${grab[@]}" windows.ppm -style windows 2>/dev/null || fail "no grab with -style windows"
run QT_STYLE_OVERRIDE=windows "${grab[@]}" windows-env.ppm 2>/dev/null || fail "no grab with QT_STYLE_OVERRIDE"
run "${grab[@]}" unknown.ppm -style no-such-style 2>unknown.err || fail "no grab with an unknown style"
[ -s default.ppm ] || fail "the grab is empty"

same default.ppm fusion.ppm || fail "without a style the window is not drawn in Fusion, Qt's default here"
! same fusion.ppm windows.ppm || fail "-style windows draws the window as Fusion does"
same windows.ppm windows-env.ppm || fail "QT_STYLE_OVERRIDE=windows draws another window than -style windows"
same unknown.ppm default.ppm || fail "an unknown style changed the look"
grep -q "no-such-style" unknown.err || fail "the unknown style is not named on stderr: $(cat unknown.err)"
! grep -q "no-such-style" default.err || fail "a run without it names it"
echo "PASS: styles"
