#!/usr/bin/env bash
# Keeps one wine session for wine-run.sh: a prefix copied from TEMPLATE, a
# wine server with wine's own services already started, and a private Xvfb
# display. Closes its standard output once they are up, then ends them after
# IDLE_SECONDS in which no run held SESSION/users. Started detached from any
# run, so that a run that is killed takes nothing down with it.
# Usage: wine-session.sh SESSION TEMPLATE IDLE_SECONDS
set -euo pipefail
session=$1
template=$2
idle=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"

# The run waits for the end of fd 5, so no child may keep it open; nor may
# any keep a run's output open, or its reader would wait for the session.
exec 5>&1 >/dev/null
# A run takes the display file, present while keeper.lock is held, as ready:
# a dead keeper's goes before this one takes the lock.
rm -f "$session/display"
exec 9>"$session/keeper.lock"
flock -n 9 || exit 1
export WINEPREFIX=$session/prefix

# No child keeps fd 5 or the keeper's lock.
detached() { "$@" </dev/null 5>&- 9>&-; }

end_wine() {
  [[ -d $WINEPREFIX ]] || return 0
  wineserver --kill 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
}

# A keeper that was killed leaves its server behind for a while.
end_wine
rm -rf "$WINEPREFIX"
mkdir "$WINEPREFIX"
cp -as "$template/drive_c" "$WINEPREFIX/drive_c"
cp -a "$template/dosdevices" "$template"/*.reg "$template/.update-timestamp" "$WINEPREFIX/"
# No window manager manages the windows: wine then does not wait for one, two
# seconds at a time, as windows come and go.
printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >>"$WINEPREFIX/user.reg"

# The display ends with this keeper however it ends; the server, given a
# lifetime of its own, ends a while after its last program.
detached start_private_display setpriv --pdeathsig TERM
trap 'end_wine; stop_private_display; exit 143' TERM
trap 'end_wine; stop_private_display; exit 130' INT
detached wineserver --persistent=$((idle + 10))
# Wine's own processes start now, holding no run's output open; a window
# (rundll32 makes one) brings up the desktop process too.
detached wine rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1
echo "$DISPLAY" >"$session/display.new"
mv "$session/display.new" "$session/display"
touch "$session/last-used"
exec 5>&-

# Runs take the setup lock, then a shared lock on users; so holding the one
# and getting the other exclusively means no run is using the session and
# none can start until it is gone.
exec 8>"$session.lock" 7>"$session/users"
while sleep 1; do
  # A session whose build tree was removed has no run to wait for.
  [[ -e $session/last-used ]] || break
  flock 8
  if flock -n 7 && (($(date +%s) - $(stat -c %Y "$session/last-used") >= idle)); then
    break
  fi
  flock -u 7
  flock -u 8
done
end_wine
stop_private_display
rm -rf "$session"
