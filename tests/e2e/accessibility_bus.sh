# Sourced first by a case that reads the program's windows as a screen
# reader does. The case runs again on a session bus of its own, which ends
# with it and takes the bus's children with it, and there tells the
# accessibility bus (started on demand) that assistive technology is on.
# That bus keeps its socket in the runtime folder the session bus started
# with: one of the case's own, as without one it would be
# ~/.cache/at-spi/bus, which a run beside it, as the same user, takes over
# and removes.
if [[ ${VARDEL_PRIVATE_BUS:-} != 1 ]]; then
  runtime=$(mktemp -d)
  status=0
  XDG_RUNTIME_DIR=$runtime VARDEL_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
fi
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
