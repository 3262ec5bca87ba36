#!/usr/bin/env bash
# Checks what the Debian package holds and depends on, unpacks it into a
# scratch root and starts the program from there as a user would, on a
# private Xvfb display.
# Usage: installed_e2e.sh PACKAGE_DIR
set -euo pipefail
packages=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e_common.sh"

root=$(mktemp -d)
trap 'kill "${program_pid:-}" 2>/dev/null || true; wait "${program_pid:-}" 2>/dev/null || true
      rm -rf "$work" "$root"; stop_private_display' EXIT

deb=$(find "$packages" -maxdepth 1 -name 'vardel-config_*.deb')
[ -n "$deb" ] || fail "no package in $packages"

# Read whole first: grep -q stopping early would kill dpkg with SIGPIPE.
contents=$(dpkg -c "$deb")
for file in bin/vardel-config share/man/man1/vardel-config.1.gz share/doc/vardel-config/copyright \
  share/doc/vardel-config/changelog.gz share/applications/vardel-config.desktop \
  share/icons/hicolor/16x16/apps/vardel-config.png share/icons/hicolor/256x256/apps/vardel-config.png \
  share/icons/hicolor/scalable/apps/vardel-config.svg; do
  grep -q " \./usr/$file\$" <<<"$contents" || fail "the package lacks usr/$file: $contents"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation qt6-wayland libqt6widgets6 libc6; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$root"
launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${launcher[@]}" "$root/usr/bin/vardel-config"; }
write_settings 640 480 2 1 0 0 1
start
xdotool windowfocus --sync "$window" key Down Return
expect_exit 0
expect_fields 800 600 2 1 0 0 1
echo "PASS: the packaged program"
