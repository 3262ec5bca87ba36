# Sourced by tagged_release.sh: check_release checks the dist/ a release of
# $repo made, as a user and a packager would. Needs fail(), case_name
# (signed or unsigned), scratch, repo, version, maintainer, and the release's
# stdout in $scratch/out.

# Every entry of a listing ("MODE ... NAME" lines, as tar -tv and dpkg -c
# print them) is a folder 0755 or a file 0644 or 0755.
check_modes() {
  local what=$1 listing=$2 wrong
  wrong=$(grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ' <<<"$listing" || true)
  [ -z "$wrong" ] || fail "$what has entries that are not 0755 folders or 0644 or 0755 files: $wrong"
}

# The files are the release's, the 32-bit zip named for the oldest Windows
# its README says the exe runs on.
check_files() {
  local names readme win32
  win32=$(find "$dist" -name "vardel-config-$version-win32*.zip" -printf '%f\n')
  [ -n "$win32" ] || fail "no 32-bit Windows zip in dist/: $(ls "$dist")"
  readme=$(unzip -p "$dist/$win32" vardel-config-README.txt | tr -d '\r' | tr -s ' \n' '  ')
  case $readme in
  *"program runs on Windows XP SP3,"*) [ "$win32" = "vardel-config-$version-win32.zip" ] ||
    fail "$win32 holds an exe for Windows XP SP3 on, but is not named -win32.zip" ;;
  *"program runs on Windows 7 SP1,"*) [ "$win32" = "vardel-config-$version-win32-win7.zip" ] ||
    fail "$win32 holds an exe for Windows 7 SP1 on, but is not named -win32-win7.zip" ;;
  *) fail "$win32's README names no oldest Windows: $readme" ;;
  esac
  grep -qF "$win32: " "$scratch/out" || fail "release.sh did not say which 32-bit zip it made: $(cat "$scratch/out")"
  names="BUILDINFO SHA256SUMS"
  [ "$case_name" = unsigned ] || names+=" SHA256SUMS.asc"
  names+=" $win32 vardel-config-$version-win64.zip vardel-config-$version.tar.gz"
  names+=" vardel-config_${version}_amd64.deb vardel-config_${version}_arm64.deb"
  [ "$(LC_ALL=C ls "$dist" | tr '\n' ' ')" = "$(tr ' ' '\n' <<<"$names" | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "dist/ holds $(ls "$dist" | tr '\n' ' '), not $names"
  check_modes "dist/" "$(cd "$dist" && ls -l -- * | sed 's/^\(..........\)[.+]\? /\1 /')"
}

# SHA256SUMS lists every other file but its signature, and each sum holds;
# the signature is the throwaway key's and fails on a changed SHA256SUMS.
check_sums() {
  local listed
  (cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')
  [ "$listed" = "$(cd "$dist" && LC_ALL=C ls | grep -vx 'SHA256SUMS\(\.asc\)\?' | tr '\n' ' ')" ] ||
    fail "SHA256SUMS lists $listed, not every file of dist/ but itself and its signature"
  if [ "$case_name" = unsigned ]; then
    grep -qF "SHA256SUMS is not signed" "$scratch/out" || fail "release.sh did not say the release is unsigned"
    return
  fi
  grep -q "BEGIN PGP SIGNATURE" "$dist/SHA256SUMS.asc" || fail "SHA256SUMS.asc is not an armoured signature"
  gpg --batch --status-fd 1 --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" >"$scratch/verify" 2>&1 ||
    fail "gpg --verify refused the signature: $(cat "$scratch/verify")"
  grep -q "^\[GNUPG:\] GOODSIG .* Throwaway Release Key" "$scratch/verify" || fail "not the key's signature: $(cat "$scratch/verify")"
  sed 's/^\(.\)/0/' "$dist/SHA256SUMS" >"$scratch/SHA256SUMS"
  ! gpg --batch --verify "$dist/SHA256SUMS.asc" "$scratch/SHA256SUMS" 2>/dev/null ||
    fail "the signature verifies a changed SHA256SUMS"
}

# BUILDINFO names the commit, the tag and this Debian, and under each
# artefact the packages that made it, each at its installed version.
check_buildinfo() {
  local info=$dist/BUILDINFO name line package installed
  info_field() { sed -n "s/^$1: //p" "$info"; }
  [ "$(info_field Commit)" = "$(git -C "$repo" rev-parse HEAD)" ] || fail "BUILDINFO's commit is $(info_field Commit)"
  [ "$(info_field Tag)" = "v$version" ] || fail "BUILDINFO's tag is $(info_field Tag)"
  [[ $(info_field Build-System) == *"Debian $(cat /etc/debian_version), amd64" ]] ||
    fail "BUILDINFO's system is $(info_field Build-System)"
  for name in $(cd "$dist" && ls | grep -vx 'BUILDINFO\|SHA256SUMS\(\.asc\)\?'); do
    grep -qx "$name:" "$info" || fail "BUILDINFO has no section for $name"
  done
  while read -r package line; do
    installed=$(dpkg-query -W -f='${Version} ${Architecture}' "$package:${line##* }" 2>/dev/null ||
      dpkg-query -W -f='${Version} ${Architecture}' "$package")
    [ "$line" = "$installed" ] || fail "BUILDINFO gives $package $line, but $installed is installed"
  done < <(grep '^  ' "$info")
  # The artefact's section, from its heading to the next one.
  section() { awk -v heading="$1:" '$0 == heading {on = 1; next} /^[^ ]/ {on = 0} on' "$info"; }
  for name_and_packages in "vardel-config_${version}_amd64.deb:g\+\+-[0-9]+ cmake qt6-base-dev dpkg-dev" \
    "vardel-config_${version}_arm64.deb:g\+\+-[0-9]+-aarch64-linux-gnu cmake qt6-base-dev dpkg-dev" \
    "vardel-config-$version-win64.zip:g\+\+-mingw-w64-x86-64-win32 cmake libarchive" \
    "vardel-config-$version-win32[-a-z0-9]*.zip:g\+\+-mingw-w64-i686-win32 cmake libarchive" \
    "vardel-config-$version.tar.gz:git gzip"; do
    name=${name_and_packages%%:*}
    name=$(cd "$dist" && ls | grep -x "$name")
    for package in ${name_and_packages#*:}; do
      section "$name" | grep -Eq "^  $package[^ ]* " || fail "BUILDINFO's $name section lacks $package: $(section "$name")"
    done
  done
}

# Both packages name the maintainer in their control and their changelog,
# and carry only 0755 folders and 0644 or 0755 files.
check_debs() {
  local deb unpacked
  for deb in "$dist"/*.deb; do
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
      fail "${deb##*/}'s Maintainer is $(dpkg-deb -f "$deb" Maintainer)"
    unpacked=$scratch/unpacked-${deb##*/}
    dpkg-deb -x "$deb" "$unpacked"
    zcat "$unpacked/usr/share/doc/vardel-config/changelog.gz" | grep -qxF " -- $maintainer  $(LC_ALL=C date -u -R -d "$(sed -n 's/^## [^ ]* (\(.*\))$/\1/p' "$repo/NEWS.md" | head -n1)")" ||
      fail "${deb##*/}'s changelog is not signed off by $maintainer: $(zcat "$unpacked/usr/share/doc/vardel-config/changelog.gz")"
    ! grep -rq '\.invalid' "$unpacked" || fail "${deb##*/} names an address at .invalid"
    check_modes "${deb##*/}" "$(dpkg-deb -c "$deb")"
  done
}

# The tarball's entries are 0644 or 0755; every zip entry's DOS time is the
# commit's time in UTC, whatever the builder's time zone.
check_archives() {
  local zip times expected
  check_modes "the tarball" "$(tar -tvzf "$dist/vardel-config-$version.tar.gz")"
  expected=$(date -u -d "@$(git -C "$repo" log -1 --format=%ct)" '+%Y %m %d %H %M %S' | sed 's/ 0*\([0-9]\)/ \1/g')
  for zip in "$dist"/*.zip; do
    times=$(python3 -c 'import sys, zipfile
for entry in zipfile.ZipFile(sys.argv[1]).infolist(): print(*entry.date_time)' "$zip" | sort -u)
    [ "$times" = "$expected" ] || fail "${zip##*/}'s entries have the DOS times $times, not $expected (UTC)"
  done
}

check_release() {
  dist=$repo/dist
  check_files
  check_sums
  check_buildinfo
  check_debs
  check_archives
}
