#!/usr/bin/env bash
# Grabs Form1's window twice on Qt's offscreen platform, the second time
# under the qt6ct platform theme with 14 pt fonts, and checks that the two
# are pixel-identical: the window keeps its designed font whatever the
# theme's.
# Usage: theme_font_e2e.sh QT_WINDOW_GRAB
set -euo pipefail
grab=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p config/qt6ct runtime
chmod 700 runtime
cat >config/qt6ct/qt6ct.conf <<'CONF'
[Fonts]
fixed="Liberation Mono,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="Liberation Serif,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF

# The caller's own theme and style stay out of both runs.
run() {
  env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" "$@"
}
# Each run prints the application's font at its start and before the grab.
plain_fonts=$(run "$grab" plain.ppm) || fail "the window could not be grabbed"
themed_fonts=$(run QT_QPA_PLATFORMTHEME=qt6ct "$grab" themed.ppm) || fail "the window could not be grabbed under qt6ct"

# Without this the comparison would prove nothing.
grep -q '^Liberation Serif,14,' <<<"$themed_fonts" ||
  fail "qt6ct's font never reached the application: ${themed_fonts//$'\n'/, then } (without the theme: ${plain_fonts//$'\n'/, then })"
[ -s plain.ppm ] || fail "the grab is empty"
cmp -s plain.ppm themed.ppm ||
  fail "under qt6ct $(cmp -l plain.ppm themed.ppm 2>/dev/null | wc -l) bytes of the window's picture differ"
echo "PASS: theme-font"
