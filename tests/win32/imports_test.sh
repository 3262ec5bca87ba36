#!/usr/bin/env bash
# Checks that a Windows program runs on every Windows from a given version
# on (default 0x0601, Windows 7) with nothing installed beside it: it imports
# only Windows' own DLLs, its subsystem and OS versions are ones that
# version loads, and every Windows function it imports is one mingw-w64's
# headers declare at that version, shown by compiling a probe that takes
# each one's address. Given a list of known imports ("dll function" lines,
# # for comments), every import must be on it too, msvcrt's included.
# Usage: imports_test.sh OBJDUMP CXX PROGRAM [WINDOWS_VERSION [KNOWN_IMPORTS]]
set -euo pipefail
export LC_ALL=C  # one order for sort and comm
objdump=$1
cxx=$2
program=$3
version=${4:-0x0601}
known=${5:-}

system_dlls=(kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll advapi32.dll shell32.dll uxtheme.dll)
# The C runtime's headers follow the runtime's version, not Windows', and
# its start-up entries are declared in no public header: the probe leaves
# msvcrt.dll out.
probed_headers=(windows.h commctrl.h shellapi.h uxtheme.h)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objdump" -p "$program" >"$work/headers"

# "dll function" for each import by name, from the import tables only. The
# name's column is found by its heading, since objdump's versions differ in
# the columns before it; a blank line ends a DLL's list.
awk '/^The Import Tables/ { on = 1; next }
     /^The / { on = 0 }
     !on { next }
     /DLL Name:/ { dll = tolower($3); next }
     $1 == "vma:" && dll { for (i = 1; i <= NF; i++) if ($i == "Member-Name") column = i; next }
     NF == 0 { dll = ""; column = 0; next }
     column { print dll, $column }' "$work/headers" >"$work/imports"
[[ -s $work/imports ]] || { echo "FAIL: no imports found in $program" >&2; exit 1; }

status=0
while read -r dll; do
  if [[ " ${system_dlls[*]} " == *" $dll "* ]]; then
    echo "system: $dll ($(grep -c "^$dll " "$work/imports") functions)"
  else
    echo "FAIL: $program needs $dll, which Windows does not ship" >&2
    status=1
  fi
done < <(awk '{ print $1 }' "$work/imports" | sort -u)

if [[ -n $known ]]; then
  grep -v '^#' "$known" | sort -u >"$work/known"
  while read -r dll function; do
    echo "FAIL: $program imports $function from $dll, which is not on $(basename "$known")" >&2
    status=1
  done < <(sort -u "$work/imports" | comm -23 - "$work/known")
  [[ $status != 0 ]] || echo "every import is on $(basename "$known") ($(sort -u "$work/imports" | wc -l) functions)"
fi

# Windows refuses a program whose subsystem or OS version (the PE header's
# two fields of each) is newer than itself.
for field in Subsystem:subsystem OSystem:OS; do
  found=$(awk -v field="${field%:*}" '$1 == "Major" field "Version" { major = $2 } $1 == "Minor" field "Version" { minor = $2 }
                                      END { printf "%d", major * 256 + minor }' "$work/headers")
  if ((found > version)); then
    printf 'FAIL: the %s version 0x%04x is newer than Windows %s\n' "${field#*:}" "$found" "$version" >&2
    status=1
  fi
done

{
  printf '#include <%s>\n' "${probed_headers[@]}"
  echo 'void probe();'
  echo 'void probe() {'
  # An import by ordinal has no name to look up.
  awk '$1 != "msvcrt.dll" && $2 ~ /^[A-Za-z_][A-Za-z0-9_]*$/ { print "    (void)&" $2 ";" }' "$work/imports"
  echo '}'
} >"$work/probe.cpp"
if "$cxx" -fsyntax-only -D_WIN32_WINNT="$version" -DWINVER="$version" \
  "$work/probe.cpp" 2>"$work/errors"; then
  echo "every Windows function imported is declared at $version ($(grep -c '(void)&' "$work/probe.cpp") functions)"
else
  echo "FAIL: imports that the headers hide at Windows $version:" >&2
  grep -o "'[^']*' was not declared\|‘[^’]*’ was not declared" "$work/errors" >&2 || cat "$work/errors" >&2
  status=1
fi
exit "$status"
