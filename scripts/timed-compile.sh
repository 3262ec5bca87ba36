#!/usr/bin/env bash
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) that times each compile
# step and appends "WALL<TAB>CPU<TAB>OBJECT" (seconds; the object under
# VARDEL_BUILD_ROOT) to VARDEL_COMPILE_LOG; through ccache when that is
# installed. The CPU time tells a slow file from a busy machine.
# Usage: timed-compile.sh COMPILER [ARGUMENT...]
set -uo pipefail
object=?
previous=
for argument in "$@"; do
  [[ $previous == -o ]] && object=$argument
  previous=$argument
done
start=$(date +%s%N)
if command -v ccache >/dev/null; then
  ccache "$@"
else
  "$@"
fi
status=$?
centis=$((($(date +%s%N) - start) / 10000000))
# The children's user and system time, from this shell's own record.
read -ra stat </proc/$$/stat
ticks=$(getconf CLK_TCK)
cpu=$(((stat[15] + stat[16]) * 100 / ticks))
path=$PWD/$object
printf '%d.%02d\t%d.%02d\t%s\n' $((centis / 100)) $((centis % 100)) $((cpu / 100)) $((cpu % 100)) \
  "${path#"${VARDEL_BUILD_ROOT:-}"/}" >>"${VARDEL_COMPILE_LOG:-/dev/null}"
exit "$status"
