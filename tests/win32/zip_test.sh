#!/usr/bin/env bash
# Builds the Windows zip from a built tree and checks what a user unpacks:
# exactly the exe and the two texts named for the program, flat, the texts
# with CRLF line ends, the README naming the oldest Windows the exe was
# built for (WINDOWS_VERSION, as _WIN32_WINNT gives it), and the zip's name
# saying the exe's architecture and, for one that cannot run on XP SP3, its
# oldest Windows: one name, one oldest Windows; and the README saying how a
# command prompt waits for the program.
# Usage: zip_test.sh BUILD_DIR OUT_DIR WINDOWS_VERSION
set -euo pipefail
out=$(realpath -m "$2")
zip=$(bash "$(dirname "$0")/../package/build_package.sh" ZIP "$1" "$out")
cd "$out"
listed=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected="vardel-config-LICENSE.txt vardel-config-README.txt vardel-config.exe "
[[ $listed == "$expected" ]] || { echo "FAIL: $(basename "$zip") holds: $listed; expected: $expected" >&2; exit 1; }
mkdir unpacked
(cd unpacked && cmake -E tar xf "$zip")
for text in vardel-config-LICENSE.txt vardel-config-README.txt; do
  lines=$(grep -c '' "unpacked/$text")
  crlf=$(grep -c $'\r$' "unpacked/$text" || true)
  ((lines > 0 && lines == crlf)) || { echo "FAIL: $text has $crlf CRLF line ends in $lines lines" >&2; exit 1; }
done
case $3 in
0x0501) oldest="Windows XP SP3" ;;
0x0601) oldest="Windows 7 SP1" ;;
*) echo "FAIL: no name known for Windows $3" >&2; exit 1 ;;
esac
# Each row: the exe's format as file(1) gives it, its oldest Windows, and the
# zip's name.
version=$(basename "$zip" | sed -n 's/^vardel-config-\([0-9.]*\)-.*/\1/p')
format=$(file -b unpacked/vardel-config.exe | grep -o '^PE32+\?')
case "$format $3" in
"PE32+ 0x0601") name=vardel-config-$version-win64.zip ;;
"PE32 0x0501") name=vardel-config-$version-win32.zip ;;
"PE32 0x0601") name=vardel-config-$version-win32-win7.zip ;;
*) echo "FAIL: no zip name known for a $format exe from Windows $3 on" >&2; exit 1 ;;
esac
[[ $(basename "$zip") == "$name" ]] || { echo "FAIL: the zip of a $format exe from Windows $3 on is $(basename "$zip"), not $name" >&2; exit 1; }
# The sentence may be wrapped: compare the text as one line.
readme=$(tr -d '\r' <unpacked/vardel-config-README.txt | tr -s ' \n' '  ')
[[ $readme == *"program runs on $oldest,"* ]] ||
  { echo "FAIL: vardel-config-README.txt does not say the program runs from $oldest on: $readme" >&2; exit 1; }
# A command prompt does not wait for a program with a window: the README
# says how to wait for it and get its status.
[[ $readme == *"does not wait for it"*"start /wait vardel-config.exe"*"echo %ERRORLEVEL%"* ]] ||
  { echo "FAIL: vardel-config-README.txt does not say how cmd gets the exit status: $readme" >&2; exit 1; }
echo "PASS: $(basename "$zip"): $listed; from $oldest on"
