#!/usr/bin/env bash
# Reads the man page as man shows it: no warning from man or groff, the
# sections in the order of man-pages(7), the toolkit options the program
# takes and those it refuses, every environment variable the program reads
# or refuses, a dump in its examples that xxd really gives, and only pages
# in SEE ALSO that a Debian system has.
# Usage: man_page.sh PAGE_TEMPLATE VERSION PROGRAM
set -euo pipefail
. "$(dirname "$0")/../../scripts/settings-fixture.sh"
template=$1
version=$2
program=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

page=$work/vardel-config.1
sed "s/@PROJECT_VERSION@/$version/g" "$template" >"$page"
! grep -n '@[A-Z_]*@' "$page" || fail "the page keeps a placeholder"

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man: $warnings"
text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)

# The text of one section: the indented lines after its heading, up to the
# next (the page's footer is not indented).
section() { awk -v name="$1" '/^[A-Z][A-Z ]*$/ { inside = ($0 == name); next } inside && /^ /' <<<"$text"; }

# This is man-pages(7)'s order; a page has the sections it needs, in this order.
canonical=(NAME LIBRARY SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS "EXIT STATUS" "RETURN VALUE" ERRORS
  ENVIRONMENT FILES ATTRIBUTES VERSIONS STANDARDS HISTORY NOTES CAVEATS BUGS EXAMPLES AUTHORS
  "REPORTING BUGS" COPYRIGHT "SEE ALSO")
required=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO")
mapfile -t headings < <(grep -E '^[A-Z][A-Z ]*$' <<<"$text")
rank() {
  local index
  for index in "${!canonical[@]}"; do
    [ "${canonical[$index]}" != "$1" ] || { echo "$index"; return; }
  done
  fail "section \"$1\" is not one of man-pages(7)'s"
}
previous=-1
for heading in "${headings[@]}"; do
  current=$(rank "$heading")
  ((current > previous)) || fail "section \"$heading\" is out of order: ${headings[*]}"
  previous=$current
done
for heading in "${required[@]}"; do
  printf '%s\n' "${headings[@]}" | grep -qxF "$heading" || fail "the page lacks $heading"
done

# The toolkit options OPTIONS describes, one entry each, are those the help
# lists; each it names as refused the program refuses. The text is read
# without hyphenation, which would split an option's name.
options_text=$(MANROFFOPT=-rHY=0 MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null |
  awk '/^[A-Z][A-Z ]*$/ { inside = ($0 == "OPTIONS"); next } inside')
described=$(grep -oE '^ {7}-[a-z]+( [a-z]+)?$' <<<"$options_text" | awk '{ print $1 }' | sort)
listed=$("$program" --help | awk '/handed on to it:$/ { found = 1; next } found' | grep -oE -- '-[a-z]+' | sort)
[ -n "$listed" ] || fail "the help lists no toolkit option"
[ "$described" = "$listed" ] || fail "OPTIONS describes
$described
but --help lists
$listed"
refused=$(tr '\n' ' ' <<<"$options_text" | grep -oE "Qt's +(-[a-z]+,? +)+and +-[a-z]+ +are +refused" | grep -oE -- ' -[a-z]+' || true)
[ -n "$refused" ] || fail "OPTIONS names no refused option"
for option in $refused; do
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option" value >/dev/null 2>"$work/stderr") || status=$?
  [ "$status" -eq 2 ] && grep -qF "option '$option' cannot be used: " "$work/stderr" ||
    fail "OPTIONS says $option is refused, but it ended with status $status: $(cat "$work/stderr")"
done

environment=$(section ENVIRONMENT)
for variable in WAYLAND_DISPLAY WAYLAND_SOCKET DISPLAY XDG_RUNTIME_DIR QT_QPA_PLATFORM QT_SCALE_FACTOR \
  QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE; do
  grep -qxE " +$variable" <<<"$environment" || fail "ENVIRONMENT has no entry for $variable"
done

# The example's dump is what xxd shows of the file it describes: 640 x 480,
# Multi palette, animated textures and block fills on.
examples=$(section EXAMPLES)
grep -qE '^ +\$ cd .*&& vardel-config$' <<<"$examples" || fail "EXAMPLES does not start it in a folder"
command=$(grep -oE 'xxd [^$]*VrdelD3D\.vdl$' <<<"$examples") || fail "EXAMPLES has no xxd command"
dump=$(cd "$work" && write_settings 640 480 2 1 0 0 1 && $command)
shown=$(awk '/\$ xxd / { found = 1; next } found && !/^ +[0-9a-f]+: / { exit } found { sub(/^ +/, ""); print }' \
  <<<"$examples")
[ "$shown" = "$dump" ] || fail "EXAMPLES shows
$shown
but $command gives
$dump"

# Pages that Debian ships in a package this machine may lack.
known_in_debian=("X(7)")
see_also=$(section "SEE ALSO")
mapfile -t references < <(grep -oE '[A-Za-z0-9_.-]+\([0-9][a-z]*\)' <<<"$see_also")
((${#references[@]})) || fail "SEE ALSO names no page"
for reference in "${references[@]}"; do
  name=${reference%(*}
  number=${reference#*(}
  number=${number%)}
  man -w "$number" "$name" >/dev/null 2>&1 || printf '%s\n' "${known_in_debian[@]}" | grep -qxF "$reference" ||
    fail "SEE ALSO names $reference, which is neither installed here nor known to be in Debian"
done
echo "PASS: the man page"
