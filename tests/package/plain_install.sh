#!/usr/bin/env bash
# Installs a built tree with a plain cmake --install into a scratch prefix,
# as another distribution or a user building from source would, and checks
# the documents: LICENSE and NEWS.md as the source has them, the user's
# README, and no file in Debian's formats (a DEP-5 copyright, a Debian
# changelog), which belong to the Debian package alone.
# Usage: plain_install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$here/installed_readme.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/opt/vardel" >"$prefix/install.log" 2>&1 || {
  cat "$prefix/install.log" >&2
  fail "cmake --install failed"
}
docs=$prefix/opt/vardel/share/doc/vardel-config
for file in LICENSE NEWS.md; do
  cmp -s "$source/$file" "$docs/$file" || fail "the install's $docs/$file is not the source's $file"
done
check_installed_readme "$docs/README.md"

# A Debian file is known by its text, whatever its name; gzip'd ones too.
while IFS= read -r -d '' file; do
  if [[ $file == *.gz ]]; then
    text=$(zcat "$file" | tr -d '\0')
  else
    text=$(head -c 4096 "$file" | tr -d '\0')
  fi
  ! grep -q '^Format: https\?://www\.debian\.org/doc/packaging-manuals/copyright-format' <<<"$text" ||
    fail "the install holds a Debian copyright file: ${file#"$prefix"}"
  ! grep -Eq '^[a-z0-9][a-z0-9.+-]+ \([^)]+\) [^;]+; urgency=' <<<"$text" ||
    fail "the install holds a Debian changelog: ${file#"$prefix"}"
done < <(find "$prefix/opt" -type f -print0)
echo "PASS: a plain install holds LICENSE, NEWS.md and the README, and no Debian file"
