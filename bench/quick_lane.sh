#!/usr/bin/env bash
# Times the test command's quick lane as a contributor on a small machine
# meets it: from a fresh clone of the committed HEAD with the packages
# installed, then again after one core file changed. The lane runs on the
# CPUS given (default two of them), as a two-core machine would; on a
# machine shared with other work the figures are upper bounds.
# Usage: bench/quick_lane.sh [CPUS]   (a taskset list; default 0,1)
set -euo pipefail
cpus=${1:-0,1}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quick-lane.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-local "$root" "$work/clone"
# The lanes' output is kept, for a failure's whole story.
logs=$root/build/quick-lane
mkdir -p "$logs"

# Prints the lane's wall time in seconds; its output goes to LOG.
lane() {
  local log=$1 start status=0
  start=$(date +%s%N)
  taskset -c "$cpus" bash "$work/clone/scripts/test.sh" --quick >"$log" 2>&1 || status=$?
  local centis=$((($(date +%s%N) - start) / 10000000))
  if ((status != 0)); then
    sed -n '/tests FAILED:/,$p' "$log" >&2
    echo "quick_lane.sh: the lane failed (status $status); its output is in $log" >&2
    exit 1
  fi
  printf '%d.%02d' $((centis / 100)) $((centis % 100))
}

fresh=$(lane "$logs/fresh.log")
# One core file changes as an edit would change it: the toolkit's keys.
echo '// An edit.' >>"$work/clone/toolkit/navigation.cpp"
again=$(lane "$logs/again.log")

echo "quick lane on CPUs $cpus ($(taskset -c "$cpus" nproc) cores), load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-32s %8s s  (aim: within 150 s)\n' "from a fresh clone" "$fresh"
printf '%-32s %8s s  (aim: within 45 s)\n' "after one core file changed" "$again"
grep -E '^[0-9]+% tests passed' "$logs/again.log"
