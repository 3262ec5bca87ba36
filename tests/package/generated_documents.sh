#!/usr/bin/env bash
# The documents the build makes from the source's own, each case a small
# NEWS.md or README.md: the Debian changelog from NEWS.md's newest section,
# and the installed README from README.md's user part. A case either gives
# the expected text byte for byte or is refused with its reason, leaving no
# document behind.
# Usage: generated_documents.sh CASE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
case_name=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '%s\n' 'vardel-config (@VERSION@) unstable; urgency=medium' '' '@news_items@' '' \
  ' -- A Maintainer <a@example.org>  @news_date@' >"$scratch/changelog.in"

# Runs the changelog's script on $scratch/NEWS.md for version $1.
changelog() {
  cmake -DNEWS="$scratch/NEWS.md" -DTEMPLATE="$scratch/changelog.in" -DVERSION="$1" -DMAINTAINER=unused \
    -DOUTPUT="$scratch/out" -P "$source/cmake/packaging-changelog.cmake"
}
# Runs the README's script on $scratch/README.md, with further cmake
# options.
readme() {
  cmake -DREADME="$scratch/README.md" "$@" -DOUTPUT="$scratch/out" -P "$source/cmake/packaging-readme.cmake"
}
# The text a case expects, from stdin.
expect_text() {
  cat >"$scratch/expected"
  diff -u "$scratch/expected" "$scratch/out" || fail "$case_name: not the expected text"
}
expect_refusal() {
  local reason=$1 status=0
  shift
  "$@" >"$scratch/log" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "$case_name: made a document: $(cat "$scratch/out")"
  grep -qF "$reason" <<<"$(tr -s ' \n' '  ' <"$scratch/log")" || fail "$case_name: no \"$reason\" in: $(cat "$scratch/log")"
  [ ! -e "$scratch/out" ] || fail "$case_name: a refused document was left behind"
}
two_versions='# News

## 1.1.0 (2027-02-01)

- Save keeps the file'"'"'s bytes after the 28th;
  nothing else changed.

- A second item.

## 1.0.0 (2026-12-30)

- The first release.'

case "$case_name" in
changelog-newest-section)
  echo "$two_versions" >"$scratch/NEWS.md"
  changelog 1.1.0
  expect_text <<'TEXT'
vardel-config (1.1.0) unstable; urgency=medium

  * Save keeps the file's bytes after the 28th;
    nothing else changed.
  * A second item.

 -- A Maintainer <a@example.org>  Mon, 01 Feb 2027 00:00:00 +0000
TEXT
  ;;
changelog-newest-is-older)
  echo "$two_versions" >"$scratch/NEWS.md"
  expect_refusal "the newest section is 1.1.0's, not 1.2.0's" changelog 1.2.0
  ;;
changelog-heading-without-date)
  printf '# News\n\n## 1.1.0\n\n- An item.\n' >"$scratch/NEWS.md"
  expect_refusal 'heading "1.1.0" is not "VERSION (YYYY-MM-DD)"' changelog 1.1.0
  ;;
changelog-paragraph)
  printf '# News\n\n## 1.1.0 (2027-02-01)\n\nA paragraph.\n' >"$scratch/NEWS.md"
  expect_refusal 'holds "A paragraph.", which is neither a "- " item' changelog 1.1.0
  ;;
changelog-empty-section)
  printf '# News\n\n## 1.1.0 (2027-02-01)\n\n## 1.0.0 (2026-12-30)\n\n- The first release.\n' >"$scratch/NEWS.md"
  expect_refusal "1.1.0's section is empty" changelog 1.1.0
  ;;
changelog-long-line)
  printf '# News\n\n## 1.1.0 (2027-02-01)\n\n- %079d\n' 0 >"$scratch/NEWS.md"
  expect_refusal "a line longer than 78 characters" changelog 1.1.0
  ;;
changelog-no-section)
  printf '# News\n\nNothing yet.\n' >"$scratch/NEWS.md"
  expect_refusal 'no section "## VERSION (DATE)"' changelog 1.1.0
  ;;
readme-user-part)
  cat >"$scratch/README.md" <<'TEXT'
# Title

![A picture](docs/picture.png)

Free software: see [LICENSE](LICENSE), or [the site](https://example.org/a).

## Starting it

    cd ~/psemu && vardel-config

## Building it yourself

    bash scripts/run.sh

## Keyboard

Tab moves; [design](docs/design.md#keys) says why.

## More

- [docs/testing.md](docs/testing.md): the tests.
TEXT
  readme
  expect_text <<'TEXT'
# Title

Free software: see LICENSE, or [the site](https://example.org/a).

## Starting it

    cd ~/psemu && vardel-config

## Keyboard

Tab moves; design says why.
TEXT
  ;;
readme-licence-renamed)
  printf '# Title\n\nFree: see [LICENSE](LICENSE).\n\n## Building it yourself\n\nx\n\n## More\n\n- docs\n' >"$scratch/README.md"
  readme -DLICENSE=copyright
  printf '# Title\n\nFree: see copyright.\n' | expect_text
  ;;
readme-section-renamed)
  printf '# Title\n\n## Building it yourself\n\nbash scripts/run.sh\n\n## See also\n\n- docs\n' >"$scratch/README.md"
  expect_refusal 'has no section "## More" for those who build it' readme
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
