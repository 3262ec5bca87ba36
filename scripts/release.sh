#!/usr/bin/env bash
# Makes a release in dist/ from the committed tree (HEAD): the source
# tarball vardel-config-VERSION.tar.gz, the amd64 and arm64 Debian packages
# and both Windows zips, all built from that tarball, and SHA256SUMS over
# them. With SOURCE_DATE_EPOCH set to the last commit's time, the same
# commit gives the same bytes on every run (scripts/check-reproducible.sh
# checks the builds at different paths). Run it on an x86-64 machine, as
# root: it installs what it needs first.
# Usage: release.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
dist=$root/dist
. "$root/scripts/release-builds.sh"

[[ $(dpkg --print-architecture) == amd64 ]] || {
  echo "release.sh: a release is made on an amd64 machine, which builds both Debian packages" >&2
  exit 1
}
bash "$root/scripts/install-deps.sh" test
[[ -z $(git -C "$root" status --porcelain --untracked-files=no) ]] ||
  echo "release.sh: uncommitted changes are left out; the release is HEAD, $(git -C "$root" rev-parse --short HEAD)" >&2
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The packages are built from the unpacked tarball, so they hold nothing the
# tarball lacks; no git command there finds a repository above it.
tarball=$(bash "$root/scripts/source-tarball.sh" "$scratch/out")
tar -xzf "$tarball" -C "$scratch"
export GIT_CEILING_DIRECTORIES=$scratch
build_packages "$scratch/$(basename "$tarball" .tar.gz)" "$scratch" "$jobs"

(cd "$scratch/out" && sha256sum -- * >SHA256SUMS)
# dist/ is replaced only once everything is made, so a failed run leaves the
# last release as it was.
rm -rf "$dist"
mv "$scratch/out" "$dist"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{print $5, $6}')
