#!/usr/bin/env bash
# Makes the source tarball from the committed tree, checks that it holds
# exactly the committed files under one vardel-config-VERSION/ folder, each
# 0644 or 0755 (folders 0755), then
# unpacks it in an empty folder with no git repository above it, and
# configures, builds and runs the core tests there, as a packager would.
# ccache, where installed, keeps repeated runs short: its base folder makes
# the cache's paths relative, the same on every run.
# Usage: source_tarball.sh [JOBS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# A tree that is not a git checkout (one unpacked from this tarball) has no
# commit to make it from.
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $source is not a git checkout"; exit 77; }
jobs=${1:-$(nproc)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tarball=$(bash "$source/scripts/source-tarball.sh" "$scratch/dist")
name=$(basename "$tarball" .tar.gz)
[[ $name =~ ^vardel-config-[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the tarball's name $name is not vardel-config-VERSION"
diff -u <(git -C "$source" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort) \
  <(tar -tzf "$tarball" | grep -v '/$' | sort) || fail "the tarball does not hold exactly the committed files under $name/"
# A packager unpacks what the tarball says: no group- or world-writable entry.
wrong_modes=$(tar -tvzf "$tarball" | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' || true)
[ -z "$wrong_modes" ] || fail "the tarball has entries that are not 0755 folders or 0644 or 0755 files: $wrong_modes"

mkdir "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked"
tree=$scratch/unpacked/$name
# No git command in the build may find this checkout's repository above.
export GIT_CEILING_DIRECTORIES=$scratch
[ ! -e "$tree/.git" ] || fail "the unpacked tree holds .git"
! git -C "$tree" rev-parse --git-dir >/dev/null 2>&1 || fail "the unpacked tree is inside a git repository"

options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVARDEL_WERROR=ON)
if launcher=$(command -v ccache); then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
  export CCACHE_BASEDIR=$scratch
fi
cmake -S "$tree" -B "$tree/build/linux" "${options[@]}" >"$scratch/configure.log" 2>&1 || {
  cat "$scratch/configure.log" >&2
  fail "the unpacked tree does not configure"
}
cmake --build "$tree/build/linux" --parallel "$jobs" >"$scratch/build.log" 2>&1 || {
  tail -n 50 "$scratch/build.log" >&2
  fail "the unpacked tree does not build"
}
(cd "$tree/build/linux" && ctest -L core -j"$jobs" --output-on-failure) || fail "the core tests fail in the unpacked tree"
echo "PASS: the source tarball builds and passes the core tests"
