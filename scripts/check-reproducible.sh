#!/usr/bin/env bash
# Checks that a release is reproducible on any builder's machine: builds the
# release's packages (the Debian package, on a machine that is not arm64 the
# cross-built arm64 one, and both Windows zips, as scripts/release.sh does),
# the source tarball and the build record twice, from clean build folders,
# with SOURCE_DATE_EPOCH set to the last commit's time, and compares every
# file byte for byte. The second build differs from the first in all that a
# builder's setup may change: the umask (077 against 022), the time zone
# (Asia/Tokyo against UTC), the locale (LC_ALL=C.UTF-8 against POSIX), the
# path of the build folders and the job count.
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
commit=$(git -C "$root" rev-parse HEAD 2>/dev/null || echo none)
# The packages are never published: a maintainer of the caller's, or one
# for the check.
export SOURCE_DATE_EPOCH VARDEL_MAINTAINER=${VARDEL_MAINTAINER:-"Reproducibility Check <check@example.org>"}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
first=$scratch/first
second=$scratch/second/a-build-at-another-path

# Builds everything in $1 with $2 jobs.
build_all() {
  local base=$1 jobs=$2
  build_packages "$root" "$base" "$jobs"
  # A tree unpacked from a tarball has no commit to make one from.
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    in_release_environment "$base" bash "$root/scripts/source-tarball.sh" "$base/out" >/dev/null
  fi
  in_release_environment "$base" write_buildinfo "$base/out" "v-check" "$commit"
}

(umask 022 && TZ=UTC LC_ALL=POSIX build_all "$first" "$jobs")
other_jobs=$((jobs > 2 ? jobs / 2 : jobs + 1))
(umask 077 && TZ=Asia/Tokyo LC_ALL=C.UTF-8 build_all "$second" "$other_jobs")
echo "built at $first with $jobs jobs, umask 022, TZ=UTC, LC_ALL=POSIX;" \
  "and at $second with $other_jobs jobs, umask 077, TZ=Asia/Tokyo, LC_ALL=C.UTF-8"

status=0
[[ $(ls "$first/out") == "$(ls "$second/out")" ]] || {
  echo "DIFFERENT: the files made: $(ls "$first/out" | tr '\n' ' ') against $(ls "$second/out" | tr '\n' ' ')"
  status=1
}
for file in "$first/out"/*; do
  name=${file##*/}
  if cmp -s "$file" "$second/out/$name"; then
    echo "identical: $name $(sha256sum <"$file" | cut -d' ' -f1)"
  else
    echo "DIFFERENT: $name"
    status=1
  fi
done
exit "$status"
