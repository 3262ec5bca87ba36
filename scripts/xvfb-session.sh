# Sourced by the scripts and tests that need a display: start_private_display
# starts a private Xvfb on a free display number, under the command its
# arguments name if any (e.g. setpriv); stop_private_display ends it.
# -noreset keeps the X resources (xrdb) when the last client goes, as a
# desktop's server does.
start_private_display() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$@" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  # The pointer starts in the middle of the screen, where the dialog opens:
  # it waits in a corner instead, off every window, as a hand off the mouse,
  # so that no picture holds the cursor and no control is under it.
  if command -v xdotool >/dev/null; then
    xdotool mousemove 0 0
  fi
}

stop_private_display() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
