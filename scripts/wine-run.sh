#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix of its own and, unless
# VARDEL_WINE_DISPLAY names one, on a private Xvfb display of its own: runs in
# parallel share no wine server and no display, and the user's own wine and
# desktop are never touched. The prefix is a copy of one template made once
# under STATE_DIR; its files are linked, so a copy costs milliseconds.
# Usage: wine-run.sh STATE_DIR PROGRAM [ARGUMENT...]
# Exits with the program's exit status.
set -euo pipefail
state=$(realpath -m "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
template=$state/template

make_template() {
  [[ -e $template/.vardel-ready ]] && return
  rm -rf "$template"
  # The first start of a prefix takes seconds; later ones reuse its work.
  env -u DISPLAY WINEPREFIX="$template" wineboot --init >/dev/null 2>&1
  WINEPREFIX="$template" wineserver --wait
  touch "$template/.vardel-ready"
}

mkdir -p "$state"
(
  flock 9
  make_template
) 9>"$state/template.lock"

prefix=$(mktemp -d "$state/run.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" wineserver --kill 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver --wait 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && stop_private_display
  rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

cp -as "$template/drive_c" "$prefix/drive_c"
cp -a "$template/dosdevices" "$template"/*.reg "$template/.update-timestamp" "$prefix/"
export WINEPREFIX=$prefix

if [[ -n ${VARDEL_WINE_DISPLAY:-} ]]; then
  export DISPLAY=$VARDEL_WINE_DISPLAY
else
  start_private_display
fi

# In the background, so a signal to this script ends the run at once.
status=0
wine "$@" &
wait $! || status=$?
exit "$status"
