#!/usr/bin/env bash
# Checks that a Windows program runs on every Windows from a given version
# on (default 0x0601, Windows 7) with nothing installed beside it: it imports
# only Windows' own DLLs, its subsystem version is one that version loads,
# and every Windows function it imports is one mingw-w64's headers declare at
# that version, shown by compiling a probe that takes each one's address.
# Usage: imports_test.sh OBJDUMP CXX PROGRAM [WINDOWS_VERSION]
set -euo pipefail
objdump=$1
cxx=$2
program=$3
version=${4:-0x0601}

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

# Windows refuses a program whose subsystem version is newer than itself.
subsystem=$(awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { minor = $2 }
                 END { printf "%d", major * 256 + minor }' "$work/headers")
if ((subsystem > version)); then
  printf 'FAIL: subsystem version 0x%04x is newer than Windows %s\n' "$subsystem" "$version" >&2
  status=1
fi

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
