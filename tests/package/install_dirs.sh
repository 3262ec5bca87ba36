#!/usr/bin/env bash
# A plain cmake --install into folders a builder chose with GNUInstallDirs'
# variables, as another distribution would: every file goes where its
# variable says, and nothing goes anywhere else. A scratch tree is
# configured with the folders, makes its documents and takes the program
# built in BUILD_DIR, so that nothing is compiled again.
# Usage: install_dirs.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each row: the variable, the builder's folder, and the files installed there.
rows=(
  "CMAKE_INSTALL_BINDIR|games|vardel-config"
  "CMAKE_INSTALL_MANDIR|man|man1/vardel-config.1.gz"
  "CMAKE_INSTALL_DOCDIR|share/doc/packages/vardel|LICENSE NEWS.md README.md"
  "CMAKE_INSTALL_DATADIR|share/data|applications/vardel-config.desktop icons/hicolor/16x16/apps/vardel-config.png
   icons/hicolor/24x24/apps/vardel-config.png icons/hicolor/32x32/apps/vardel-config.png
   icons/hicolor/48x48/apps/vardel-config.png icons/hicolor/64x64/apps/vardel-config.png
   icons/hicolor/128x128/apps/vardel-config.png icons/hicolor/256x256/apps/vardel-config.png
   icons/hicolor/scalable/apps/vardel-config.svg"
)
options=()
expected=()
for row in "${rows[@]}"; do
  IFS='|' read -r variable folder files <<<"$(tr -s ' \n' '  ' <<<"$row")"
  options+=("-D$variable=$folder")
  for file in $files; do expected+=("$folder/$file"); done
done

tree=$scratch/tree
cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${options[@]}" >"$scratch/log" 2>&1 &&
  cmake --build "$tree" --target installed_documents >>"$scratch/log" 2>&1 || {
  cat "$scratch/log" >&2
  fail "the tree with the builder's folders does not configure or make its documents"
}
cp "$build/app/vardel-config" "$tree/app/vardel-config"
cmake --install "$tree" --prefix "$scratch/prefix" >>"$scratch/log" 2>&1 || {
  cat "$scratch/log" >&2
  fail "cmake --install failed"
}
diff -u <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) \
  <(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the install did not put each file in the folder its variable names"
echo "PASS: the install honours ${options[*]}"
