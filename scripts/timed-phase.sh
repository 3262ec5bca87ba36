#!/usr/bin/env bash
# Runs a command; with VARDEL_PHASE_LOG set, appends "SECONDS<TAB>NAME" to it.
# Usage: timed-phase.sh NAME COMMAND [ARGUMENT...]
set -uo pipefail
name=$1
shift
start=$(date +%s%N)
"$@"
status=$?
if [[ -n ${VARDEL_PHASE_LOG:-} ]]; then
  centis=$((($(date +%s%N) - start) / 10000000))
  printf '%d.%02d\t%s\n' $((centis / 100)) $((centis % 100)) "$name" >>"$VARDEL_PHASE_LOG"
fi
exit "$status"
