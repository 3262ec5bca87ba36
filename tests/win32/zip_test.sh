#!/usr/bin/env bash
# Builds the Windows zip from a built tree and checks what a user unpacks:
# exactly the exe and the two texts named for the program, flat, the texts
# with CRLF line ends.
# Usage: zip_test.sh BUILD_DIR OUT_DIR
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
echo "PASS: $(basename "$zip"): $listed"
