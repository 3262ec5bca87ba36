#!/usr/bin/env bash
# Grabs Form1's window on Qt's offscreen platform under the qt6ct platform
# theme with its font at several sizes, and checks that the form follows the
# desktop's text as a whole: at 9 points (Qt's own size) it is the window of
# a run without the theme, pixel for pixel; at 14 and 18 points its client
# area grows by the size over 9 points, and at 18 every
# control lies where it does at QT_SCALE_FACTOR=2 (within a pixel).
# Usage: theme_font_e2e.sh QT_WINDOW_GRAB
set -euo pipefail
grab=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p runtime
chmod 700 runtime
# The theme's general font at this many points, in a configuration of its own.
theme_at() {
  mkdir -p "config-$1/qt6ct"
  cat >"config-$1/qt6ct/qt6ct.conf" <<CONF
[Fonts]
fixed="Liberation Mono,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="Liberation Serif,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
}

# The caller's own theme and style stay out of every run.
run() {
  env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$work/runtime" "$@"
}
themed() {
  local points=$1
  shift
  theme_at "$points"
  run QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config-$points" "$@"
}
size_of() { head -c 20 "$1" | tr '\n' ' ' | cut -d' ' -f2,3; }
# The controls' places, from the lines after the two fonts.
places() { tail -n +3 <<<"$1"; }

plain=$(run "$grab" plain.ppm) || fail "the window could not be grabbed"
[ -s plain.ppm ] || fail "the grab is empty"
[[ $(size_of plain.ppm) == "271 200" ]] || fail "without a theme the window is $(size_of plain.ppm), not 271 200"

at9=$(themed 9 "$grab" at9.ppm) || fail "the window could not be grabbed under qt6ct at 9 points"
# Without this the comparisons would prove nothing.
grep -q '^Liberation Serif,9,' <<<"$at9" || fail "qt6ct's font never reached the application: ${at9//$'\n'/, }"
cmp -s plain.ppm at9.ppm ||
  fail "at 9 points $(cmp -l plain.ppm at9.ppm 2>/dev/null | wc -l) bytes of the window's picture differ from a run without the theme"

# Within a pixel at 18 points, and two at 14, where the density the form is
# laid out at is rounded to a whole dot per inch (149 for 149.3).
for points in 14 18; do
  slack=$((points == 18 ? 1 : 2))
  out=$(themed "$points" "$grab" "at$points.ppm") || fail "the window could not be grabbed at $points points"
  grep -q "^Liberation Serif,$points," <<<"$out" || fail "qt6ct's $points points never reached the application"
  read -r width height <<<"$(size_of "at$points.ppm")"
  awk -v w="$width" -v h="$height" -v p="$points" -v s="$slack" \
    'BEGIN { ew = 271 * p / 9; eh = 200 * p / 9; exit !(w - ew < s && ew - w < s && h - eh < s && eh - h < s) }' ||
    fail "at $points points the client area is $width x $height, not 271 x 200 grown by $points/9"
  [[ $points == 18 ]] && at18=$out
done

scaled=$(run QT_SCALE_FACTOR=2 "$grab" scaled.ppm) || fail "the window could not be grabbed at QT_SCALE_FACTOR=2"
[[ $(size_of at18.ppm) == "$(size_of scaled.ppm)" ]] ||
  fail "at 18 points the window is $(size_of at18.ppm), at QT_SCALE_FACTOR=2 $(size_of scaled.ppm)"
# Each edge within a pixel: twips round to whole pixels once at 192 dots
# per inch, and at 96 before Qt doubles them.
misplaced=$(paste -d' ' <(places "$at18") <(places "$scaled") | awk '
  function off(a, b) { return a - b > 1 || b - a > 1 }
  $1 != $6 || off($2, $7) || off($3, $8) || off($4, $9) || off($5, $10) { print }')
[[ -z $misplaced && $(places "$at18" | wc -l) == 18 ]] ||
  fail "at 18 points these controls lie elsewhere than at QT_SCALE_FACTOR=2 (name, then both places): ${misplaced//$'\n'/; }"
echo "PASS: theme-font"
