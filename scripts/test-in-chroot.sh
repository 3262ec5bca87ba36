#!/usr/bin/env bash
# Runs the README's test command on a fresh Debian system: a chroot of
# RELEASE made with debootstrap from this machine's apt sources, holding a
# clone of this checkout's committed HEAD. For a release, not every change.
# Run as root.
#   test-in-chroot.sh RELEASE [DIR]
# Without DIR the chroot is made in a temporary folder and removed after;
# with DIR it is kept there and reused by the next run (a new clone each time).
set -euo pipefail
release=${1:?usage: $0 RELEASE [DIR]}
checkout=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
sources=/etc/apt/sources.list.d/debian.sources

# The first URI of the stanza whose suites do (security) or do not (archive)
# name a -security suite.
source_uri() {
  awk -v want="$1" 'BEGIN { RS = ""; FS = "\n" }
    {
      uri = ""; security = 0
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) { split($i, words, " "); uri = words[2] }
        if ($i ~ /^Suites:/ && $i ~ /-security/) security = 1
      }
      if (uri != "" && security == (want == "security")) { print uri; exit }
    }' "$sources"
}

make_chroot() {
  local root=$1 archive security
  archive=$(source_uri archive)
  security=$(source_uri security)
  [[ -n $archive && -n $security ]] || { echo "no Debian archive and security URIs in $sources" >&2; exit 1; }
  debootstrap "$release" "$root" "$archive"
  cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $archive
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $release-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  rm -f "$root/etc/apt/sources.list"
  # A throwaway system need not survive a crash: dpkg's syncs after every
  # file take minutes on a busy disk.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
  # Packages installed in a chroot must not start services.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  touch "$root/.vardel-chroot-ready"
}

# In a private mount namespace, so that nothing mounted here reaches the
# machine's own /dev or outlives the run.
run_inside() {
  local root=$1 status=0
  # The chroot's root is a mount point of its own, as a system's root is:
  # a test that makes a private mount namespace changes the propagation of
  # "/", which the kernel refuses for a folder that is no mount point.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb bash -c 'cd /root/vardel-config && bash scripts/test.sh' || status=$?
  umount "$root/dev/shm" "$root/dev/pts" "$root/dev" "$root/sys" "$root/proc" "$root"
  return "$status"
}

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends debootstrap
fi

if [[ -n ${2:-} ]]; then
  root=$(realpath -m "$2")
  keep=1
  mkdir -p "$root"
else
  root=$(mktemp -d "/var/tmp/vardel-chroot-$release.XXXXXX")
  keep=0
fi
[[ -e $root/.vardel-chroot-ready ]] || make_chroot "$root"

rm -rf "$root/root/vardel-config"
git clone --quiet "$checkout" "$root/root/vardel-config"

status=0
unshare --mount --propagation private bash -c "$(declare -f run_inside); run_inside \"\$1\"" _ "$root" || status=$?

if ((!keep)); then
  if findmnt -rno TARGET | grep -q "^$root/"; then
    echo "left $root in place: something is still mounted under it" >&2
  else
    rm -rf --one-file-system "$root"
  fi
fi
echo "test-in-chroot: $release: exit status $status"
exit "$status"
