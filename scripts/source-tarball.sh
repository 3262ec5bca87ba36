#!/usr/bin/env bash
# Makes the source tarball vardel-config-VERSION.tar.gz in OUT_DIR from the
# committed tree (HEAD), as git archive gives it, under one folder
# vardel-config-VERSION/, and prints its path. Every entry carries the last
# commit's time, its mode is 0644 or 0755 (git's default umask for an
# archive, 002, would make them group-writable) and gzip keeps no name or
# time, so the same commit always gives the same bytes. Uncommitted changes
# are not in it.
# Usage: source-tarball.sh OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
# The version as the committed tree's project() states it.
version=$(git -C "$root" show HEAD:CMakeLists.txt | sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p')
[[ -n $version ]] || { echo "source-tarball.sh: no version in the committed CMakeLists.txt" >&2; exit 1; }
mkdir -p "$out"
tarball=$out/vardel-config-$version.tar.gz
git -C "$root" -c tar.umask=0022 archive --format=tar --prefix="vardel-config-$version/" HEAD | gzip -9n >"$tarball"
echo "$tarball"
