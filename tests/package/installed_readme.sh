# Sourced by the package tests: check_installed_readme README checks the
# README an install put in its documents' folder: it is README.md's user
# part, starting as README.md does, it names no folder of the source tree,
# each of its relative links and pictures points to a file beside it in
# the install, and each top-level file of the source tree it names (such
# as LICENSE) lies beside it. Needs fail() and the variable source (the
# source tree).
check_installed_readme() {
  local readme=$1 folder target name
  folder=$(dirname "$readme")
  [ -f "$readme" ] || fail "no README at $readme"
  [ "$(head -n1 "$readme")" = "$(head -n1 "$source/README.md")" ] ||
    fail "$readme does not start as README.md: $(head -n1 "$readme")"
  ! grep -nE '(^|[^[:alnum:]_./-])(scripts|docs|tests|cmake|build)/' "$readme" ||
    fail "$readme names folders of the source tree, which an install does not have"
  # The targets of [text](target) and ![text](target), without addresses.
  while IFS= read -r target; do
    [ -e "$folder/${target%%#*}" ] || fail "$readme links to $target, which the install does not hold"
  done < <(grep -oE '\]\([^):]+\)' "$readme" | sed 's/^](\(.*\))$/\1/' | grep -v '^#' || true)
  while IFS= read -r name; do
    ! grep -qwF -- "$name" "$readme" || [ -e "$folder/$name" ] ||
      fail "$readme names $name, which the install does not hold beside it: $(grep -nwF -- "$name" "$readme")"
  done < <(find "$source" -mindepth 1 -maxdepth 1 -type f -printf '%f\n')
}
