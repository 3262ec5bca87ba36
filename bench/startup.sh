#!/usr/bin/env bash
# Measures the dialog's start-up against a floor: the time from starting the
# program to its window being mapped, on a private Xvfb display and then
# natively on Wayland under a private headless sway, and its peak resident
# memory. Prints each pair and the medians with their ratios, for each.
# Usage: bench/startup.sh [RUNS]   (at least 10; default 15)
set -euo pipefail
runs=${1:-15}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
. "$root/scripts/xvfb-session.sh"
. "$root/scripts/settings-fixture.sh"
. "$root/tests/wayland/sway_session.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARDEL_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vardel-config map_timer floor_window >/dev/null

work=$(mktemp -d)
start_private_display
trap 'rm -rf "$work"; stop_private_display; stop_sway' EXIT
cd "$work"
write_settings 640 480 2 1 0 0 1
export XDG_RUNTIME_DIR="$work"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }

# The pairs and their medians, each program measured by the command $1.
compare() {
  local measure=$1 i dialog_ms floor_ms dialog_kib floor_kib
  $measure "$build/app/vardel-config" >/dev/null  # warm-up: caches, fonts
  $measure "$build/bench/floor_window" >/dev/null
  printf '%-4s %12s %12s %10s %10s %8s %8s\n' run dialog-ms floor-ms dialog-KiB floor-KiB time-x mem-x
  for ((i = 1; i <= runs; i++)); do
    read -r dialog_ms dialog_kib < <($measure "$build/app/vardel-config")
    read -r floor_ms floor_kib < <($measure "$build/bench/floor_window")
    printf '%-4s %12s %12s %10s %10s %8.3f %8.3f\n' "$i" "$dialog_ms" "$floor_ms" "$dialog_kib" "$floor_kib" \
      "$(ratio "$dialog_ms" "$floor_ms")" "$(ratio "$dialog_kib" "$floor_kib")"
  done | tee "$work/pairs"
  dialog_ms=$(column_median 2); floor_ms=$(column_median 3)
  dialog_kib=$(column_median 4); floor_kib=$(column_median 5)
  echo
  echo "median start to mapped window: dialog $dialog_ms ms, floor $floor_ms ms, ratio $(ratio "$dialog_ms" "$floor_ms")"
  echo "median peak resident memory:   dialog $dialog_kib KiB, floor $floor_kib KiB, ratio $(ratio "$dialog_kib" "$floor_kib")"
  echo "median of pairwise ratios:     time $(column_median 6), memory $(column_median 7)"
}

on_x11() { "$build/bench/map_timer" "$1"; }
# A Wayland start that waited out the limit on Qt's own connection would
# show here as 3 seconds more than the floor.
on_wayland() { python3 "$root/bench/wayland_map_timer.py" "${in_sway[@]}" "$1"; }

echo "X11 (Xvfb):"
compare on_x11
echo
start_sway 1
echo "Wayland (headless sway):"
compare on_wayland
