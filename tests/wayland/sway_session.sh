# Sourced by the Wayland end-to-end scripts: a private headless sway, one
# keyboard kept on its seat, and the program's own runtime directory.
# start_sway SCALE starts it; stop_sway ends it and what it started.
# Needs sway, wtype, swaymsg, jq and grim.

sway_user=65534  # sway refuses to run as root
# The command prefix that runs a program as that user, when we are root.
as_sway_user_prefix() {
  [ "$(id -u)" -ne 0 ] || echo setpriv --reuid=$sway_user --regid=$sway_user --clear-groups
}

start_sway() {
  local scale=$1 i
  sway_dir=$(mktemp -d)
  mkdir -m 700 "$sway_dir/runtime" "$sway_dir/program-runtime"
  [ "$(id -u)" -eq 0 ] && chown "$sway_user:$sway_user" "$sway_dir/runtime"
  chmod 755 "$sway_dir"
  printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$sway_dir/config"
  env -i PATH="$PATH" HOME="$sway_dir" XDG_RUNTIME_DIR="$sway_dir/runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    $(as_sway_user_prefix) sway -c "$sway_dir/config" >"$sway_dir/sway.log" 2>&1 &
  sway_pid=$!
  for i in $(seq 200); do
    sway_socket=$(find "$sway_dir/runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -print -quit)
    swaysock=$(find "$sway_dir/runtime" -maxdepth 1 -name 'sway-ipc.*' -print -quit)
    [ -n "$sway_socket" ] && [ -n "$swaysock" ] && break
    sleep 0.05
  done
  [ -n "$sway_socket" ] && [ -n "$swaysock" ] || { cat "$sway_dir/sway.log" >&2; return 1; }
  export SWAYSOCK=$swaysock
  swaymsg output HEADLESS-1 scale "$scale" >/dev/null
  # Each wtype adds a keyboard and removes it when it ends; one that lives
  # for the whole session keeps the seat's keyboard, so no key is lost.
  WAYLAND_DISPLAY=$sway_socket XDG_RUNTIME_DIR="$sway_dir/runtime" $(as_sway_user_prefix) wtype -s 86400000 &
  keeper_pid=$!
  in_sway_env
}

stop_sway() {
  kill "${keeper_pid:-}" 2>/dev/null || true
  kill "${sway_pid:-}" 2>/dev/null || true
  wait "${keeper_pid:-}" "${sway_pid:-}" 2>/dev/null || true
  rm -rf "${sway_dir:-/nonexistent}"
}

# The environment a user's program gets on this desktop: the compositor's
# socket by full path and a runtime directory of its own. Used as a prefix,
# "${in_sway[@]}" PROGRAM, so that $! is the program's own pid.
in_sway_env() {
  in_sway=(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$sway_socket"
           XDG_RUNTIME_DIR="$sway_dir/program-runtime")
}

# Types keys through a virtual keyboard: wtype -k Tab -k space ...
keys() { WAYLAND_DISPLAY=$sway_socket XDG_RUNTIME_DIR="$sway_dir/runtime" $(as_sway_user_prefix) wtype "$@"; }
# The compositor's own pixels of the whole output, as a binary PPM on stdout.
screenshot() { WAYLAND_DISPLAY=$sway_socket XDG_RUNTIME_DIR="$sway_dir/runtime" $(as_sway_user_prefix) grim -t ppm -; }
# The window of a process as sway's tree shows it, as one line of JSON.
window_of() {
  swaymsg -t get_tree | jq -c --argjson pid "$1" 'first(.. | objects | select(.pid? == $pid)) // empty'
}

# Waits, for up to 20 s, until the window of process $1 in sway's tree
# passes the jq test $2; prints it. Fails if the process ends first.
wait_window() {
  local i json
  for i in $(seq 400); do
    json=$(window_of "$1")
    if [ -n "$json" ] && [ "$(jq -r "$2" <<<"$json")" = true ]; then
      echo "$json"
      return 0
    fi
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Waits until sway has given a window of the process the focus; prints it.
wait_focused() { wait_window "$1" .focused; }

# Waits until sway lists the window of the process with its border; prints
# it. Just after mapping a window sway may list it without one, its rect
# already holding the title bar and its window_rect not yet below it, so
# that the two do not add up to where the client's pixels are.
wait_placed() { wait_window "$1" '.border != "none"'; }
