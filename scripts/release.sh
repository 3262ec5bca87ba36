#!/usr/bin/env bash
# Makes a release in dist/ from the committed tree (HEAD), which must carry
# the tag vVERSION of the version CMakeLists.txt and NEWS.md's newest
# section give: the source tarball vardel-config-VERSION.tar.gz, the amd64
# and arm64 Debian packages and both Windows zips, all built from that
# tarball, the build record BUILDINFO, SHA256SUMS over them, and with a
# signing key SHA256SUMS.asc. The same commit gives the same bytes on every
# run and on every machine with the same Debian packages
# (scripts/check-reproducible.sh checks it). Run it on an x86-64 machine, as
# root: it installs what it needs first.
# Usage: VARDEL_MAINTAINER="Name <address>" [VARDEL_SIGNING_KEY=KEY] release.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
dist=$root/dist
. "$root/scripts/release-builds.sh"
refuse() {
  echo "release.sh: $*; no release was made" >&2
  exit 1
}

[[ $(dpkg --print-architecture) == amd64 ]] ||
  refuse "a release is made on an amd64 machine, which builds both Debian packages"

# The release is a tagged commit of one version, named the same everywhere.
head=$(git -C "$root" rev-parse HEAD)
version=$(git -C "$root" show HEAD:CMakeLists.txt | sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p')
[[ -n $version ]] || refuse "the committed CMakeLists.txt has no project() VERSION"
news_version=$(git -C "$root" show HEAD:NEWS.md | sed -n 's/^## \([^ ]*\) .*/\1/p' | head -n1)
[[ $news_version == "$version" ]] ||
  refuse "CMakeLists.txt's version is $version, but NEWS.md's newest section is ${news_version:-missing}: add $version's section"
tag=v$version
if ! git -C "$root" tag --points-at HEAD | grep -qxF "$tag"; then
  if tagged=$(git -C "$root" rev-parse -q --verify "refs/tags/$tag^{commit}"); then
    refuse "the tag $tag is on commit ${tagged:0:12}, not on HEAD (${head:0:12})"
  fi
  refuse "HEAD (${head:0:12}) carries no tag $tag; tag the release first: git tag -a $tag -m \"vardel-config $version\""
fi

# The packages name a maintainer users can write to: never the build's
# placeholder, whose address is at .invalid, a name no mail reaches.
maintainer=${VARDEL_MAINTAINER:-}
name_and_address='^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$'
[[ -n $maintainer ]] || refuse 'VARDEL_MAINTAINER is not set: give the packages'"'"' maintainer as "Name <address>"'
[[ $maintainer =~ $name_and_address ]] || refuse "VARDEL_MAINTAINER is \"$maintainer\", not \"Name <address>\""
[[ $maintainer != *.invalid\> ]] ||
  refuse "VARDEL_MAINTAINER is \"$maintainer\", whose address at .invalid nobody reads: give your own"

bash "$root/scripts/install-deps.sh" test
key=${VARDEL_SIGNING_KEY:-}
if [[ -n $key ]]; then
  gpg --batch --list-secret-keys -- "$key" >/dev/null 2>&1 ||
    refuse "VARDEL_SIGNING_KEY is \"$key\", which names no secret key in the GnuPG keyring (gpg --list-secret-keys)"
fi
[[ -z $(git -C "$root" status --porcelain --untracked-files=no) ]] ||
  echo "release.sh: uncommitted changes are left out; the release is HEAD, ${head:0:12}, $tag" >&2
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH VARDEL_MAINTAINER=$maintainer
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The packages are built from the unpacked tarball, so they hold nothing the
# tarball lacks; no git command there finds a repository above it.
tarball=$(in_release_environment "$scratch" bash "$root/scripts/source-tarball.sh" "$scratch/out")
(umask 022 && tar -xzf "$tarball" -C "$scratch")
export GIT_CEILING_DIRECTORIES=$scratch
build_packages "$scratch/$(basename "$tarball" .tar.gz)" "$scratch" "$jobs"
in_release_environment "$scratch" write_buildinfo "$scratch/out" "$tag" "$head"

in_release_environment "$scratch" bash -c 'cd "$1" && sha256sum -- * >SHA256SUMS' - "$scratch/out"
if [[ -n $key ]]; then
  gpg --batch --yes --armor --local-user "$key" --output "$scratch/out/SHA256SUMS.asc" \
    --detach-sign "$scratch/out/SHA256SUMS"
  echo "release.sh: SHA256SUMS is signed by $key in SHA256SUMS.asc"
else
  echo "release.sh: VARDEL_SIGNING_KEY is not set, so SHA256SUMS is not signed and there is no SHA256SUMS.asc"
fi
windows_floor "$scratch/out"
# dist/ is replaced only once everything is made, so a failed run leaves the
# last release as it was.
chmod 755 "$scratch/out"
chmod 644 "$scratch/out"/*
rm -rf "$dist"
mv "$scratch/out" "$dist"
(cd "$dist" && ls -l --time-style=+ -- * | awk '{print $5, $6}')
