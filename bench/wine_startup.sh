#!/usr/bin/env bash
# Measures the Windows build's start-up under wine against a floor, an empty
# Win32 window built in the same tree: the time from starting the program to
# its window being mapped on a private Xvfb display. One wine prefix and
# server stay up for all runs, as on a desktop where wine is already
# running; a warm-up run fills the caches first. Prints each pair, the
# medians and the exe's size.
# Usage: bench/wine_startup.sh [RUNS]   (at least 10; default 15)
set -euo pipefail
runs=${1:-15}
((runs >= 10)) || { echo "at least 10 runs" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
windows="$root/build/bench-windows"
linux="$root/build/bench"
. "$root/scripts/xvfb-session.sh"
. "$root/scripts/settings-fixture.sh"

cmake -S "$root" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DVARDEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$windows" -j"$(nproc)" --target vardel-config empty_window >/dev/null
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DVARDEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$linux" -j"$(nproc)" --target map_timer >/dev/null

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start_private_display
trap 'wineserver --kill 2>/dev/null || true; wineserver --wait 2>/dev/null || true; rm -rf "$work"; stop_private_display' EXIT
mkdir "$WINEPREFIX"
wineserver --persistent
wineboot --init >/dev/null 2>&1
cd "$work"
write_settings 640 480 2 1 0 0 1

dialog="$windows/app/vardel-config.exe"
floor="$windows/bench/win32/empty_window.exe"
measure() { "$linux/bench/map_timer" wine "$1" | awk '{ print $1 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
measure "$dialog" >/dev/null  # warm-up: wine's own processes, caches, fonts
measure "$floor" >/dev/null

printf '%-4s %12s %12s %8s\n' run dialog-ms floor-ms time-x
for ((i = 1; i <= runs; i++)); do
  dialog_ms=$(measure "$dialog")
  floor_ms=$(measure "$floor")
  printf '%-4s %12s %12s %8.3f\n' "$i" "$dialog_ms" "$floor_ms" "$(ratio "$dialog_ms" "$floor_ms")"
done | tee "$work/pairs"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
dialog_ms=$(column_median 2)
floor_ms=$(column_median 3)
echo
echo "median start to mapped window under wine: dialog $dialog_ms ms, floor $floor_ms ms, ratio $(ratio "$dialog_ms" "$floor_ms")"
echo "median of pairwise ratios: $(column_median 4)"
echo "vardel-config.exe (Release, static): $(stat -c %s "$dialog") bytes; floor: $(stat -c %s "$floor") bytes"
