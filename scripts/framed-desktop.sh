# Sourced by the X11 screenshot scripts: a private display at a chosen
# density, with a window manager whose frames show each window's title and
# icon as a desktop does; and a picture of a window in its frame once its
# look has settled. Needs Xvfb, xrdb, openbox, xdotool and imagemagick.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb-session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/settled-picture.sh"

# start_desktop DPI: the display, its density in X resources (where Qt and
# the desktop's own programs read it), and the window manager once it runs.
start_desktop() {
  local deadline=$((SECONDS + 20))
  start_private_display
  echo "Xft.dpi: $1" | xrdb -merge
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || { echo "the window manager did not start" >&2; return 1; }
    sleep 0.05
  done
}

stop_desktop() {
  kill "${wm_pid:-}" 2>/dev/null || true
  wait "${wm_pid:-}" 2>/dev/null || true
  stop_private_display
}

# picture_of WINDOW OUTPUT: the window with its frame, once it has settled.
picture_of() { settled_picture "$2" import -frame -window "$1"; }
