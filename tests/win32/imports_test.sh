#!/usr/bin/env bash
# Checks that a Windows program imports only Windows' own DLLs, so it runs
# with nothing installed beside it.
# Usage: imports_test.sh OBJDUMP PROGRAM
set -euo pipefail
objdump=$1
program=$2

system_dlls=(kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll advapi32.dll shell32.dll uxtheme.dll)
mapfile -t imported < <("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
((${#imported[@]})) || { echo "FAIL: no imports found in $program" >&2; exit 1; }
status=0
for dll in "${imported[@]}"; do
  if [[ " ${system_dlls[*]} " == *" $dll "* ]]; then
    echo "system: $dll"
  else
    echo "FAIL: $program needs $dll, which Windows does not ship" >&2
    status=1
  fi
done
exit "$status"
