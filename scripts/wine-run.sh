#!/usr/bin/env bash
# Runs a Windows program under wine without touching the user's own wine or
# desktop. All runs of one program (the test cases ctest runs, in parallel or
# not) share one wine session under STATE_DIR: a prefix, a wine server and a
# private Xvfb display, kept by scripts/wine-session.sh, which ends them once
# no run has used them for VARDEL_WINE_IDLE_SECONDS (default 15). With
# VARDEL_WINE_DISPLAY set, the run uses that display and a prefix and server
# of its own, ended with the run; VARDEL_WINE_DPI then sets its density, and
# VARDEL_WINE_VERSION the Windows version wine acts as (winecfg's names:
# winxp, win7, win10), and VARDEL_WINE_MESSAGE_FONT_HEIGHT the system's
# message font height in pixels at 96 dpi (-11 is wine's own, 8.25 points).
# A prefix is a copy of one template, made once under STATE_DIR or at
# VARDEL_WINE_TEMPLATE (so that several build trees share one); its files are
# linked, so a copy costs milliseconds.
# With VARDEL_WINE_OWN_DESKTOP=1, a run has its session to itself: a window
# it shows takes no activation or focus from another run's. Such runs take
# the first of the program's sessions that no run holds, or start a new one.
# Usage: wine-run.sh STATE_DIR PROGRAM [ARGUMENT...]
#        wine-run.sh STATE_DIR      (only makes the template)
# Exits with the program's exit status.
set -euo pipefail
state=$(realpath -m "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
idle=${VARDEL_WINE_IDLE_SECONDS:-15}

. "$here/wine-environment.sh"
template=$(realpath -m "${VARDEL_WINE_TEMPLATE:-$state/template}")

# A wineboot that failed (seen on a machine starved of disk) may leave its
# server writing into the prefix: end it before the prefix is made anew.
end_template_server() {
  WINEPREFIX="$template" wineserver --kill 2>/dev/null 9>&- || true
  WINEPREFIX="$template" wineserver --wait 2>/dev/null 9>&- || true
}

# Making the prefix is wine's own start-up, not a test: a failed one is
# tried again before it counts.
make_template() {
  [[ -e $template/.vardel-ready ]] && return
  local log=$template.log try
  for try in 1 2 3; do
    end_template_server
    rm -rf "$template"
    # The first start of a prefix takes seconds; later ones reuse its work.
    # Wine's own processes outlive wineboot: none may hold the lock (fd 9).
    if env -u DISPLAY WINEPREFIX="$template" wineboot --init >"$log" 2>&1 9>&- &&
      WINEPREFIX="$template" wineserver --wait 9>&-; then
      touch "$template/.vardel-ready"
      return
    fi
    echo "wine-run.sh: making the wine prefix failed (try $try):" >&2
    cat "$log" >&2
  done
  return 1
}

mkdir -p "$state" "$(dirname "$template")"
(
  flock 9
  make_template
) 9>"$template.lock"
(($#)) || exit 0

# The old way serves a display of the caller's: a prefix and server per run.
private_prefix() {
  prefix=$(mktemp -d "$state/run.XXXXXX")
  cleanup() {
    WINEPREFIX="$prefix" wineserver --kill 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver --wait 2>/dev/null || true
    rm -rf "$prefix"
  }
  trap cleanup EXIT
  cp -as "$template/drive_c" "$prefix/drive_c"
  cp -a "$template/dosdevices" "$template"/*.reg "$template/.update-timestamp" "$prefix/"
  printf '\n[Control Panel\\\\Desktop]\n"LogPixels"=dword:%08x\n' "${VARDEL_WINE_DPI:-96}" >>"$prefix/user.reg"
  # The message font's height in pixels at 96 dpi (negative: its em), as
  # Windows' "Make text bigger" sets it: wine reads it from WindowMetrics.
  if [[ -n ${VARDEL_WINE_MESSAGE_FONT_HEIGHT:-} ]]; then
    local height
    height=$(printf '%08x' $((VARDEL_WINE_MESSAGE_FONT_HEIGHT & 0xffffffff)))
    printf '\n[Control Panel\\\\Desktop\\\\WindowMetrics]\n"MessageFont"=hex:%s,%s,%s,%s,%s\n' \
      "${height:6:2}" "${height:4:2}" "${height:2:2}" "${height:0:2}" \
      "00,00,00,00,00,00,00,00,00,00,00,00,90,01,00,00,00,00,00,00,00,00,00,22,4d,00,53,00,20,00,53,00,68,00,65,00,6c,00,6c,00,20,00,44,00,6c,00,67,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00" \
      >>"$prefix/user.reg"
  fi
  # Set the version as winecfg sets it; user.reg is the prefix's own copy, not the template's.
  if [[ -n ${VARDEL_WINE_VERSION:-} ]]; then
    printf '\n[Software\\\\Wine]\n"Version"="%s"\n' "$VARDEL_WINE_VERSION" >>"$prefix/user.reg"
  fi
  export WINEPREFIX=$prefix DISPLAY=$VARDEL_WINE_DISPLAY
}

# One session per program; fd 8 holds its setup lock while the session is
# checked or started, fd 7 a shared lock on its users until the run ends.
# A session is ready once its keeper holds keeper.lock and has written the
# display; a keeper started by a run that was killed may still be on its way.
keeper_alive() { [[ -e $session/keeper.lock ]] && ! flock -n "$session/keeper.lock" true; }

# fd 6 holds the claim on the session until the run ends.
claim_own_session() {
  local slot=0
  until exec 6>"$state/session.$name.$slot.claim" && flock -n 6; do
    slot=$((slot + 1))
  done
  name=$name.$slot
}

shared_session() {
  # The deadline lies within the cases' time limit (tests/CMakeLists.txt), so that
  # a session that never starts is reported as such.
  local name starts=0 deadline=$((SECONDS + 45))
  name=$(basename "$1" .exe)-$(realpath -m "$1" | md5sum | cut -c1-8)
  [[ ${VARDEL_WINE_OWN_DESKTOP:-} != 1 ]] || claim_own_session
  session=$state/session.$name
  exec 8>"$session.lock"
  flock 8
  until [[ -e $session/display ]] && keeper_alive; do
    if ((SECONDS > deadline || starts == 2)); then
      echo "wine-run.sh: the wine session did not start; see $state/session.$name.log" >&2
      exit 1
    elif keeper_alive; then
      sleep 0.05
    else
      starts=$((starts + 1))
      mkdir -p "$session"
      # Returns once the keeper reports ready or ends.
      setsid -f "$here/wine-session.sh" "$session" "$template" "$idle" \
        </dev/null 2>"$state/session.$name.log" 6>&- 7>&- 8>&- | cat >/dev/null
    fi
  done
  exec 7>"$session/users"
  flock -s 7
  touch "$session/last-used"
  export WINEPREFIX=$session/prefix DISPLAY
  DISPLAY=$(<"$session/display")
  exec 8>&-
  trap 'touch "$session/last-used"' EXIT
}

if [[ -n ${VARDEL_WINE_DISPLAY:-} ]]; then
  private_prefix
else
  shared_session "$1"
fi

# A 64-bit program goes straight to wine's 64-bit loader rather than through
# the 32-bit one, which would hand it over.
# The PE header's signature and machine: "PE\0\0" then 0x8664.
pe_machine() { od -An -tx1 -j"$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')" -N6 "$1" | tr -d ' \n'; }
loader=wine
if [[ $(pe_machine "$1" 2>/dev/null || true) == 504500006486 && -x /usr/lib/wine/wine64 ]]; then
  loader=/usr/lib/wine/wine64
fi

# The run's output goes on as it comes (a test may read it while the
# program waits), and a copy tells whether wine itself failed. With
# VARDEL_WINE_PLAIN_OUTPUT=1 the program gets this script's own standard
# output and error instead, as its caller left them (closed, a file, a full
# device), and only a signal tells that wine failed.
out=$(mktemp)
err=$(mktemp)
# The program runs in the background, so a signal to this script ends the run
# at once.
run_once() {
  status=0
  if [[ ${VARDEL_WINE_PLAIN_OUTPUT:-} == 1 ]]; then
    "$loader" "$@" 6>&- 7>&- &
  else
    rm -f "$out.copied" "$err.copied"
    "$loader" "$@" 6>&- 7>&- > >(exec 6>&- 7>&-; tee -a "$out"; : >"$out.copied") \
      2> >(exec 6>&- 7>&-; tee -a "$err" >&2; : >"$err.copied") &
  fi
  wine_pid=$!
  wait "$wine_pid" || status=$?
}
# Whether the copies hold all the run wrote: a process the program left
# behind may keep its output open, so the wait is bounded.
output_copied() {
  local try
  for try in {1..40}; do
    [[ -e $out.copied && -e $err.copied ]] && return
    sleep 0.05
  done
  return 1
}
# Why wine itself, not the program, failed, if it did: killed by a signal (a
# Windows program's own crash is an exit status, never one), unable to start
# the program at all, or ending a test program before it wrote its first
# line, which a test program writes as it starts. Each was seen under heavy
# load, about one start in several thousand, and never twice in a row.
wine_failure() {
  if ((status > 128)); then
    echo "killed by a signal"
  elif ((status == 0)) || [[ ${VARDEL_WINE_PLAIN_OUTPUT:-} == 1 ]] || ! output_copied; then
    return 1
  elif grep -q 'ShellExecuteEx failed' "$out" "$err"; then
    echo "it could not start the program"
  elif [[ " $* " == *" --gtest_filter="* && ! -s $out && ! -s $err ]]; then
    echo "it ended the program before the program wrote anything"
  else
    return 1
  fi
}
stop() {
  kill "${wine_pid:-}" 2>/dev/null || true
  rm -f "$out" "$err" "$out.copied" "$err.copied"
  exit "$1"
}
trap 'stop 143' TERM
trap 'stop 130' INT
run_once "$@"
# The second start is the program's own run. Each such start is noted in
# STATE_DIR/wine-failures.log too, as a passing test shows no output.
if why=$(wine_failure "$@"); then
  echo "wine-run.sh: wine failed to run $* (status $status: $why); running it again" |
    tee -a "$state/wine-failures.log" >&2
  run_once "$@"
fi
rm -f "$out" "$err" "$out.copied" "$err.copied"
exit "$status"
