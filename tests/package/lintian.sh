#!/usr/bin/env bash
# Checks the Debian package as a distribution would: lintian at its most
# pedantic reports no error, no warning and no section the program has no
# use for, and man reads the man page without a warning. The maintainer's
# address is the builder's to set (a CMake cache variable whose default is
# a placeholder), so lintian's tags about that address alone are let
# through.
# Usage: lintian.sh PACKAGE_DIR
set -euo pipefail
deb=$(find "$(realpath "$1")" -maxdepth 1 -name 'vardel-config_*.deb')
[ -n "$deb" ] || { echo "FAIL: no package in $1" >&2; exit 1; }
fail() { echo "FAIL: $*" >&2; exit 1; }

maintainer_tags='bogus-mail-host|mail-address-loops-or-bounces|maintainer-address-'
# lintian exits 1 when it reports an error, and above that when it failed.
status=0
report=$(lintian -I --pedantic --no-tag-display-limit "$deb" 2>&1) || status=$?
echo "$report"
[ "$status" -le 1 ] || fail "lintian failed with status $status"
problems=$(grep -E '^[EW]: |binary-has-unneeded-section' <<<"$report" | grep -Ev ": ($maintainer_tags)" || true)
[ -z "$problems" ] || fail "lintian: $problems"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
page=$root/usr/share/man/man1/vardel-config.1.gz
[ -f "$page" ] || fail "no man page in the package"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
  grep -qx "$section" <<<"$text" || fail "the man page lacks $section"
done
# The SYNOPSIS shows each of the program's own options: the items of
# OPTIONS before its first paragraph, which turns to Qt's options (those the
# SYNOPSIS shows as qt-option).
synopsis=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null | sed -n '/^SYNOPSIS$/,/^[A-Z]/p' | tr '[]|' '   ')
own_options=$(zcat "$page" | sed -n '/^\.SH OPTIONS/,/^\.PP/p' | sed -n '/^\.TP/{n;p}' |
  sed 's/^\.[A-Z]* //; s/"[^"]*"/ /g; s/\\-/-/g' | tr ' ' '\n' | grep '^-' || true)
[ -n "$own_options" ] || fail "the man page's OPTIONS lists no option of the program's"
for option in $own_options; do
  grep -Eq -- "(^| )$option( |$)" <<<"$synopsis" || fail "the man page's SYNOPSIS lacks $option: $synopsis"
done
echo "PASS: lintian and man"
