#!/usr/bin/env bash
# Builds the Debian package from a configured tree, checks what it holds and
# depends on, unpacks it into a scratch root and starts the program from
# there as a user would, on a private Xvfb display.
# Usage: installed_e2e.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e_common.sh"

packages=$(mktemp -d)
root=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
      rm -rf "$work" "$packages" "$root"; stop_private_display' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$packages/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$packages/cpack.log")"
deb=$(find "$packages" -maxdepth 1 -name 'vardel-config_*.deb')
[ -n "$deb" ] || fail "no package in $(ls "$packages")"

# Read whole first: grep -q stopping early would kill dpkg with SIGPIPE.
contents=$(dpkg -c "$deb")
grep -q ' \./usr/bin/vardel-config$' <<<"$contents" || fail "the package lacks usr/bin/vardel-config: $contents"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation qt6-wayland libqt6widgets6 libc6; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$root"
launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vardel-config"; }
write_settings 640 480 2 1 0 0 1
start
xdotool windowfocus --sync "$window" key Down Return
expect_exit 0
expect_fields 800 600 2 1 0 0 1
echo "PASS: the packaged program"
