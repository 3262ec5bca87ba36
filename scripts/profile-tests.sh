#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) from scratch in a build root of its
# own and prints where the time went: the wall time of each phase, the 15
# slowest compile steps and the 15 slowest tests. Pin it as the test command
# is pinned to compare: taskset -c 0,1 bash scripts/profile-tests.sh
# Usage: profile-tests.sh [BUILD_ROOT]   (default build/profile, emptied first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/profile}")
rm -rf "$out"
mkdir -p "$out"
export VARDEL_BUILD_ROOT=$out VARDEL_PHASE_LOG=$out/phases.tsv VARDEL_COMPILE_LOG=$out/compile.tsv
export VARDEL_COMPILE_LAUNCHER=$root/scripts/timed-compile.sh
: >"$VARDEL_COMPILE_LOG"

status=0
"$root/scripts/timed-phase.sh" "whole test command" bash "$root/scripts/test.sh" || status=$?

slowest() { sort -t$'\t' -k1,1 -rn "$1" | head -n 15 | awk -F'\t' '{ printf "%8.2f  %s\n", $1, $2 }'; }
slowest_compiles() {
  echo "    wall     cpu  object"
  sort -t$'\t' -k1,1 -rn "$1" | head -n 15 | awk -F'\t' '{ printf "%8.2f %7.2f  %s\n", $1, $2, $3 }'
  awk -F'\t' '{ wall += $1; cpu += $2 } END { printf "%8.2f %7.2f  all %d steps\n", wall, cpu, NR }' "$1"
}
echo
echo "== Phases, wall seconds ($(nproc) cores; $(uptime | sed 's/.*load/load/'))"
awk -F'\t' '{ printf "%8.2f  %s\n", $1, $2 }' "$VARDEL_PHASE_LOG"
echo "== The 15 slowest compile steps, seconds"
slowest_compiles "$VARDEL_COMPILE_LOG"
# ctest's own record of each test's time: "NAME RUNS SECONDS" lines, then
# a line "---" and the failed tests.
costs=$out/linux/Testing/Temporary/CTestCostData.txt
echo "== The 15 slowest tests, seconds"
if [[ -f $costs ]]; then
  slowest <(awk '$0 == "---" { exit } { print $3 "\t" $1 }' "$costs")
fi
exit "$status"
