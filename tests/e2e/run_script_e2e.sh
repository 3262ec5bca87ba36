#!/usr/bin/env bash
# Starts scripts/run.sh as the README's try-out does, from a scratch folder
# on a private Xvfb display, on the tree given (already built, so nothing is
# rebuilt here), and closes the window as a window manager's close box does.
# Checks that the dialog edited the file in the tree, that run.sh said which
# file that was, and that nothing was left in the folder it started from;
# in a git checkout, that git ignores a settings file in any of its folders.
# Usage: run_script_e2e.sh TREE
set -euo pipefail
tree=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
run_script=$(realpath "$here/../../scripts/run.sh")
. "$here/e2e_common.sh"

settings=$tree/VrdelD3D.vdl
started_from=$work/started-from
mkdir "$started_from"
rm -f "$settings"

# The job start runs in the background is this function's shell, which
# becomes run.sh and then the program, so that $! stays the program's pid.
launch() {
  cd "$started_from"
  VARDEL_RUN_TREE=$tree exec bash "$run_script" >"$work/stdout"
}
start 60
/usr/bin/python3 "$here/close_window.py" "$window"
expect_status 0
left=$(ls -A "$started_from")
made=$(stat -c %s "$settings" 2>/dev/null || echo none)
rm -f "$settings"
[ -z "$left" ] || fail "run.sh left files in the folder it was started from: $left"
[ "$made" = 0 ] || fail "the dialog did not make an empty $settings (size: $made)"
expected="run.sh: this dialog reads and writes $settings, not a file in the folder you started it from"
grep -qxF "$expected" "$work/stderr" || fail "run.sh did not say which file it opened: $(cat "$work/stderr")"
source_root=$(dirname "$(dirname "$run_script")")
if git -C "$source_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  for place in VrdelD3D.vdl dialog/VrdelD3D.vdl tests/e2e/VrdelD3D.vdl; do
    git -C "$source_root" check-ignore -q --no-index "$place" || fail "git does not ignore $place"
  done
fi
echo "PASS: run.sh opened $settings and left nothing where it was started"
