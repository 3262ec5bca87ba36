#!/usr/bin/env bash
# The exe carries what Explorer shows: a version resource whose numbers are
# the project's, and an icon (wrestool, from icoutils).
# Usage: resources_test.sh PROGRAM.exe VERSION
set -euo pipefail
program=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

listing=$(wrestool -l "$program")
echo "$listing"
grep -q -- '--type=14 ' <<<"$listing" || fail "no group icon (type 14)"
grep -q -- '--type=3 ' <<<"$listing" || fail "no icon image (type 3)"
grep -q -- '--type=16 ' <<<"$listing" || fail "no version (type 16)"

# The fixed part of VS_VERSIONINFO: after its signature 0xFEEF04BD and the
# structure version come FileVersion and ProductVersion, each two 32-bit
# words of high and low 16-bit parts.
words=$(wrestool -x --raw --type=16 "$program" | od -An -v -tx4 -w4 | tr -d ' ')
fixed=$(grep -A5 -m1 '^feef04bd$' <<<"$words") || fail "no version signature in the version resource"
expected=$(tr . ' ' <<<"$version.0.0.0" | awk '{ printf "%04x%04x %04x%04x", $1, $2, $3, $4 }')
read -r _ _ file_ms file_ls product_ms product_ls <<<"$(tr '\n' ' ' <<<"$fixed")"
[ "$file_ms$file_ls" = "${expected// /}" ] || fail "FileVersion $file_ms $file_ls, expected $expected"
[ "$product_ms$product_ls" = "${expected// /}" ] || fail "ProductVersion $product_ms $product_ls, expected $expected"
# The strings Explorer shows beside them (UTF-16, hence the byte pairs).
strings=$(wrestool -x --raw --type=16 "$program" | tr -d '\0')
for field in "FileVersion$version" "ProductVersion$version" "OriginalFilenamevardel-config.exe" \
  FileDescription ProductName LegalCopyright; do
  grep -qaF "$field" <<<"$strings" || fail "the version lacks $field"
done
echo "PASS: version $version and icon"
