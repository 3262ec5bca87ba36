#!/usr/bin/env bash
# Runs scripts/release.sh as a maintainer would, in a scratch repository of
# this tree's files committed once, where the case makes the tag itself:
# tags do not travel with a commit, so none in this repository counts. A
# refusal case checks that release.sh stops before building, says why on
# stderr and makes no dist/. A release case makes the whole release, under a
# builder's umask 077 and a time zone that is not UTC, and checks dist/ as a
# user and a packager would: the checksums, the signature made with a
# throwaway key, the build record, the maintainer, the modes and the times.
# Usage: tagged_release.sh CASE [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
case_name=$1
jobs=${2:-4}
fail() { echo "FAIL: $case_name: $*" >&2; exit 1; }
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $source is not a git checkout"; exit 77; }

scratch=$(mktemp -d)
# The GnuPG home's agent ends with it.
trap '[ ! -d "$scratch/gnupg" ] || GNUPGHOME=$scratch/gnupg gpgconf --kill gpg-agent; rm -rf "$scratch"' EXIT
repo=$scratch/repo
version=$(sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p' "$source/CMakeLists.txt")
maintainer="Release Tester <release-tester@example.org>"
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.org GIT_COMMITTER_NAME=Tester
export GIT_COMMITTER_EMAIL=tester@example.org GIT_AUTHOR_DATE=@1767052800 GIT_COMMITTER_DATE=@1767052800
export GIT_CEILING_DIRECTORIES=$scratch
# The tree's files as they are now, committed and not yet committed alike.
mkdir "$repo"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
  tar -xf - -C "$repo"
git -C "$repo" init -q -b main
git -C "$repo" add -A
git -C "$repo" commit -q -m "The release"
commit() { git -C "$repo" commit -q -am "$1"; }
tag() { git -C "$repo" tag -a "$1" -m "vardel-config $1"; }

# Runs the release; its stdout and stderr go to $scratch/out and err.
status=0
release() {
  (cd "$repo" && bash scripts/release.sh "$jobs") >"$scratch/out" 2>"$scratch/err" || status=$?
}
expect_refusal() {
  local reason=$1
  release
  [ "$status" -ne 0 ] || fail "release.sh made a release: $(cat "$scratch/out")"
  grep -qF "$reason" "$scratch/err" || fail "release.sh did not say \"$reason\": $(cat "$scratch/err")"
  [ ! -e "$repo/dist" ] || fail "a refused release left dist/: $(ls "$repo/dist")"
}

. "$here/release_checks.sh"

case "$case_name" in
refused.no-tag)
  VARDEL_MAINTAINER=$maintainer expect_refusal "carries no tag v$version"
  ;;
refused.tag-of-another-version)
  tag v0.0.1
  VARDEL_MAINTAINER=$maintainer expect_refusal "carries no tag v$version"
  ;;
refused.tag-on-an-older-commit)
  tag "v$version"
  echo "A change after the tag." >>"$repo/README.md"
  commit "A change after the tag"
  VARDEL_MAINTAINER=$maintainer expect_refusal "the tag v$version is on commit"
  ;;
refused.news-of-another-version)
  sed -i "0,/^## $version /s//## 0.0.1 /" "$repo/NEWS.md"
  commit "NEWS.md's newest section is another version's"
  tag "v$version"
  VARDEL_MAINTAINER=$maintainer expect_refusal "CMakeLists.txt's version is $version, but NEWS.md's newest section is 0.0.1"
  ;;
refused.no-maintainer)
  tag "v$version"
  unset VARDEL_MAINTAINER
  expect_refusal "VARDEL_MAINTAINER is not set"
  ;;
refused.maintainer-without-address)
  tag "v$version"
  VARDEL_MAINTAINER="Release Tester" expect_refusal 'VARDEL_MAINTAINER is "Release Tester", not "Name <address>"'
  ;;
refused.placeholder-maintainer)
  tag "v$version"
  placeholder=$(sed -n 's/^set(VARDEL_MAINTAINER "\([^"]*\)"$/\1/p' "$source/cmake/packaging.cmake")
  [ -n "$placeholder" ] || fail "no placeholder maintainer in cmake/packaging.cmake"
  VARDEL_MAINTAINER=$placeholder expect_refusal "whose address at .invalid nobody reads"
  ;;
refused.unknown-signing-key)
  tag "v$version"
  mkdir -m 700 "$scratch/gnupg"
  GNUPGHOME=$scratch/gnupg VARDEL_MAINTAINER=$maintainer VARDEL_SIGNING_KEY=nobody@example.org \
    expect_refusal 'VARDEL_SIGNING_KEY is "nobody@example.org", which names no secret key'
  ;;
signed | unsigned)
  tag "v$version"
  export GNUPGHOME=$scratch/gnupg
  mkdir -m 700 "$GNUPGHOME"
  if [ "$case_name" = signed ]; then
    gpg --batch --quiet --passphrase '' --quick-gen-key "Throwaway Release Key <throwaway@example.org>" ed25519 sign never
    export VARDEL_SIGNING_KEY=throwaway@example.org
  fi
  umask 077
  TZ=Asia/Tokyo VARDEL_MAINTAINER=$maintainer release
  [ "$status" -eq 0 ] || fail "release.sh failed with status $status: $(cat "$scratch/err")"
  check_release
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS: $case_name"
