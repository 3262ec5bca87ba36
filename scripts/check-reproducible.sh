#!/usr/bin/env bash
# Checks that a release is reproducible: builds the release's packages (the
# Debian package, on a machine that is not arm64 the cross-built arm64 one,
# and both Windows zips, as scripts/release.sh does) and the source tarball
# twice, from clean build folders at different paths, with
# SOURCE_DATE_EPOCH set to the last commit's time, and compares the bytes.
# The packages are built from the working tree, so a change can be checked
# before it is committed; the tarball is always the committed tree.
# Run it before tagging a release, after changing the build, the packaging,
# the icon, the man page or NEWS.md; it is not part of scripts/test.sh.
# Usage: check-reproducible.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
. "$root/scripts/release-builds.sh"
bash "$root/scripts/install-deps.sh" test
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for base in "$scratch/first" "$scratch/second-build-at-another-path"; do
  build_packages "$root" "$base" "$jobs"
  # A tree unpacked from a tarball has no commit to make one from.
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    bash "$root/scripts/source-tarball.sh" "$base/out" >/dev/null
  fi
done
status=0
for file in "$scratch/first/out"/*; do
  name=${file##*/}
  if cmp -s "$file" "$scratch/second-build-at-another-path/out/$name"; then
    echo "identical: $name $(sha256sum <"$file" | cut -d' ' -f1)"
  else
    echo "DIFFERENT: $name"
    status=1
  fi
done
exit "$status"
