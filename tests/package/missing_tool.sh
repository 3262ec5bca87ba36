#!/usr/bin/env bash
# Without TOOL on the PATH, cpack must refuse to build the Debian package,
# naming the Debian package that brings the tool, rather than make a package
# whose Depends lack the libraries.
# Usage: missing_tool.sh BUILD_DIR TOOL PACKAGE
set -euo pipefail
build=$(realpath "$1")
tool=$2
package=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The PATH offers every command there is but the one.
mkdir "$scratch/bin"
for directory in /usr/local/bin /usr/bin; do
  for command in "$directory"/*; do
    name=${command##*/}
    [ "$name" = "$tool" ] || [ -e "$scratch/bin/$name" ] || ln -s "$command" "$scratch/bin/$name"
  done
done

status=0
PATH=$scratch/bin cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "cpack succeeded without $tool: $(cat "$scratch/log")"
# CMake wraps a long message over lines.
message=$(tr -s ' \n' '  ' <"$scratch/log")
grep -qF "needs $tool, from the Debian package $package" <<<"$message" || fail "cpack did not name $package: $message"
[ -z "$(find "$scratch/out" -name '*.deb' 2>/dev/null)" ] || fail "cpack left a package behind"
echo "PASS: cpack refuses without $tool"
