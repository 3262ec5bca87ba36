#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test. Warnings
# are errors here, as in CI.
# Usage: test.sh [--quick]
# --quick builds the Linux tree alone and runs the core's, the Qt backend's
# and the X11 end-to-end tests: no Windows, arm64 or Wayland tree or test,
# and no package, for the edit-and-test loop (docs/testing.md).
# VARDEL_BUILD_ROOT (default build/) holds the trees; with VARDEL_PHASE_LOG
# set, each phase's wall time goes there (scripts/profile-tests.sh reads it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARDEL_BUILD_ROOT:-$root/build}
phase=$root/scripts/timed-phase.sh
jobs=$(nproc)
quick=false
case ${1:-} in
  --quick) quick=true ;;
  '') ;;
  *) echo "usage: test.sh [--quick]" >&2; exit 2 ;;
esac

bash "$root/scripts/install-deps.sh" test
mkdir -p "$build"

# The run's scratch lies in memory where there is room: the tests' folders,
# and one wine prefix template shared by the Windows trees (1.3 GB of wine's
# DLLs, which a busy disk took longer to write than the whole run).
scratch=$(bash "$root/scripts/scratch-dir.sh" 3 "$build" vardel-test)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp VARDEL_WINE_TEMPLATE=$scratch/wine-template
# The scratch is open to all as /tmp is: some cases run the program and sway as nobody.
chmod 755 "$scratch"
mkdir -m 1777 "$TMPDIR"

# The template is made while the trees configure and build, as wine's first
# start mostly waits.
template_pid=
if ! $quick; then
  "$phase" "wine template" "$root/scripts/wine-run.sh" "$build/windows/wine" &
  template_pid=$!
fi

# The trees build Release, as the shipped builds are: the tests run what users get, and
# without debug information every tree builds a fifth faster.
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVARDEL_WERROR=ON)
# The launcher is ccache when installed, never required, or the one the caller
# names. It is always set, empty for none, so that a tree configured while
# ccache was there still builds once it is gone.
launcher=${VARDEL_COMPILE_LAUNCHER:-$(command -v ccache || true)}
common+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")

# Each tree is configured in the background, side by side with the others:
# a configure is one process, mostly waiting on the compiler checks.
trees=()
pids=()
configure_tree() {
  local tree=$1
  shift
  trees+=("$tree")
  "$phase" "configure $tree" cmake -S "$root" -B "$build/$tree" "${common[@]}" "$@" \
    >"$build/$tree.configure.log" 2>&1 &
  pids+=($!)
}

# A new tree joins with a line here; one whose tests run in the
# Linux tree's ctest, as the Windows builds' do under wine, also joins its
# list in the Linux tree's arguments.
windows_tests=
arm64_tests=
if ! $quick; then
  configure_tree windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
  configure_tree windows-i686 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake"
  windows_tests="$build/windows;$build/windows-i686"
  # Linux on arm64 is cross-built; its tests run here under qemu-user. An
  # arm64 machine builds natively and has no such tree.
  if [[ $(dpkg --print-architecture) != arm64 ]]; then
    configure_tree arm64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake"
    arm64_tests=$build/arm64
  fi
fi
configure_tree linux -DVARDEL_WINDOWS_TESTS="$windows_tests" -DVARDEL_ARM64_TESTS="$arm64_tests"

for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { cat "$build/${trees[$i]}.configure.log" >&2; exit 1; }
done

# The trees build side by side under one make, so they share its job slots and
# together keep every core busy; -O keeps each step's output in one piece.
tree_dirs=()
for tree in "${trees[@]}"; do tree_dirs+=("$build/$tree"); done
"$phase" "build (all trees)" make --no-print-directory -O -j"$jobs" -f "$root/scripts/trees.mk" \
  TREES="${tree_dirs[*]}" PHASE="$phase"

cd "$build/linux"
if $quick; then
  # Two tests per core: the end-to-end cases spend much of their time
  # waiting on a display or a fake server.
  "$phase" ctest ctest --output-on-failure -j$((jobs * 2)) -L 'core|qt|e2e' -LE 'wayland|package'
  exit
fi
# A template not made here is made by the first Windows test, which then
# reports what failed.
wait "$template_pid" || echo "test.sh: the wine template could not be made yet" >&2
"$phase" ctest ctest --output-on-failure -j"$jobs"
