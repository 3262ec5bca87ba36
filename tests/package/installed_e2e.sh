#!/usr/bin/env bash
# Checks what the Debian package holds and depends on, unpacks it into a
# scratch root and starts the program from there as a user would, on a
# private Xvfb display.
# Usage: installed_e2e.sh PACKAGE_DIR
set -euo pipefail
packages=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
. "$here/../e2e/e2e_common.sh"
. "$here/installed_readme.sh"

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
# The package holds Debian's documents, and neither the upstream LICENSE nor
# NEWS.md, whose text the copyright and the changelog carry.
docs=$root/usr/share/doc/vardel-config
[ "$(LC_ALL=C ls "$docs")" = "$(printf '%s\n' README.md changelog.gz copyright)" ] ||
  fail "the documents' folder holds $(ls "$docs" | tr '\n' ' ')instead of README.md, changelog.gz and copyright"
check_installed_readme "$docs/README.md"
# The changelog's one entry is this version's, with NEWS.md's newest items.
version=$(sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p' "$source/CMakeLists.txt")
changelog=$(zcat "$docs/changelog.gz")
[ "$(head -n1 <<<"$changelog")" = "vardel-config ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not start with version $version's entry: $(head -n1 <<<"$changelog")"
news_items=$(awk '/^## /{n++; next} n==1 && /^- /{print substr($0, 3)}' "$source/NEWS.md")
changelog_items=$(sed -n 's/^  \* //p' <<<"$changelog")
[ -n "$news_items" ] && [ "$news_items" = "$changelog_items" ] ||
  fail "the changelog's items are not NEWS.md's newest: $changelog"
launch() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${launcher[@]}" "$root/usr/bin/vardel-config"; }
write_settings 640 480 2 1 0 0 1
start
xdotool windowfocus --sync "$window" key Down Return
expect_exit 0
expect_fields 800 600 2 1 0 0 1
echo "PASS: the packaged program"
