#!/usr/bin/env bash
# Measures the Windows build's start-up under wine, 64-bit and 32-bit, against
# two floors built in the same tree: an empty Win32 window, and a window that
# makes the same 18 native controls in place before it shows. For each
# program: the time from starting it to its window being mapped on a private
# Xvfb display, and to its finished pixels (the last change of the window's
# image before it stays the same for 500 ms), and whether the 18 controls'
# finished picture is the dialog's, as a fair floor's is. One wine prefix and server stay
# up for all runs, as on a desktop where wine is already running; a warm-up
# run fills the caches first. Prints each run, the medians, the ratios and
# the exes' sizes.
# Usage: bench/wine_startup.sh [RUNS]   (at least 10; default 15)
set -euo pipefail
runs=${1:-15}
((runs >= 10)) || { echo "at least 10 runs" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
linux="$root/build/bench"
. "$root/scripts/xvfb-session.sh"
. "$root/scripts/settings-fixture.sh"

declare -A toolchains=([x86-64]=mingw-w64 [i686]=mingw-w64-i686)
declare -A trees=([x86-64]="$root/build/bench-windows" [i686]="$root/build/bench-windows-i686")
for arch in x86-64 i686; do
  cmake -S "$root" -B "${trees[$arch]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/${toolchains[$arch]}.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVARDEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "${trees[$arch]}" -j8 --target vardel-config empty_window controls_floor >/dev/null
done
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DVARDEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$linux" -j8 --target map_timer >/dev/null

# The benchmark's own wine prefix (1.3 GB) in memory where there is room: on
# a busy disk its wineboot alone took minutes.
work=$(bash "$root/scripts/scratch-dir.sh" 2 "${TMPDIR:-/tmp}" vardel-wine-bench)
. "$root/scripts/wine-environment.sh"
export WINEPREFIX="$work/prefix"
start_private_display
trap 'wineserver --kill 2>/dev/null || true; wineserver --wait 2>/dev/null || true; rm -rf "$work"; stop_private_display' EXIT
mkdir "$WINEPREFIX"
wineserver --persistent
wineboot --init >/dev/null 2>&1
cd "$work"
write_settings 640 480 2 1 0 0 1

# "<ms to map> <ms to finished pixels> <finished picture's hash>"; the timer
# gives up on a program that ends or never maps, and so does the benchmark.
measure() { "$linux/bench/map_timer" --timeout 30 --pixels wine "$1" | awk '{ print $1, $3, $4 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$1" '{ print $c }' "$2" | median; }

for arch in x86-64 i686; do
  tree=${trees[$arch]}
  programs=("$tree/app/vardel-config.exe" "$tree/bench/win32/empty_window.exe" "$tree/bench/win32/controls_floor.exe")
  for program in "${programs[@]}"; do
    measure "$program" >/dev/null  # warm-up: wine's own processes, caches, fonts
  done
  pairs="$work/$arch"
  echo "== $arch: start to mapped window and to finished pixels, ms"
  printf '%-4s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s\n' run dialog empty controls dialog-px empty-px \
    controls-px /empty /controls px/empty px/contr
  for ((i = 1; i <= runs; i++)); do
    # Each run in another order, so no program always follows the same one.
    map=() pixels=() picture=()
    for ((k = 0; k < 3; k++)); do
      which=$(((i + k) % 3))
      read -r "map[$which]" "pixels[$which]" "picture[$which]" < <(measure "${programs[$which]}")
    done
    alike=differs
    [[ ${picture[2]} != "${picture[0]}" ]] || alike=same
    echo "$alike" >>"$work/$arch.pictures"
    printf '%-4s %9s %9s %9s %9s %9s %9s %8.3f %8.3f %8.3f %8.3f\n' "$i" "${map[0]}" "${map[1]}" \
      "${map[2]}" "${pixels[0]}" "${pixels[1]}" "${pixels[2]}" "$(ratio "${map[0]}" "${map[1]}")" \
      "$(ratio "${map[0]}" "${map[2]}")" "$(ratio "${pixels[0]}" "${pixels[1]}")" \
      "$(ratio "${pixels[0]}" "${pixels[2]}")"
  done | tee "$pairs"
  dialog=$(column_median 2 "$pairs") empty=$(column_median 3 "$pairs") controls=$(column_median 4 "$pairs")
  dialog_px=$(column_median 5 "$pairs") empty_px=$(column_median 6 "$pairs") controls_px=$(column_median 7 "$pairs")
  echo "median to mapped: dialog $dialog, empty window $empty, 18 controls $controls;" \
    "dialog / empty $(ratio "$dialog" "$empty"), dialog / controls $(ratio "$dialog" "$controls")"
  echo "median to finished pixels: dialog $dialog_px, empty window $empty_px, 18 controls $controls_px;" \
    "dialog / empty $(ratio "$dialog_px" "$empty_px"), dialog / controls $(ratio "$dialog_px" "$controls_px")"
  echo "median of per-run ratios to mapped: dialog / empty $(column_median 8 "$pairs")," \
    "dialog / controls $(column_median 9 "$pairs")"
  echo "median of per-run ratios to finished pixels: dialog / empty $(column_median 10 "$pairs")," \
    "dialog / controls $(column_median 11 "$pairs")"
  echo "the 18 controls finished at the dialog's picture in $(grep -cx same "$work/$arch.pictures" || true)" \
    "of $runs runs"
  echo "sizes (Release, static): vardel-config.exe $(stat -c %s "${programs[0]}") bytes," \
    "empty_window.exe $(stat -c %s "${programs[1]}"), controls_floor.exe $(stat -c %s "${programs[2]}")"
  echo
done
