#!/usr/bin/env bash
# Starts the program with its own options as a user would: with no display,
# in an empty directory. Checks what it prints, byte for byte where the line
# ends matter, its exit status, and that no settings file (nor anything
# else) appears.
# Usage: command_line.sh VERSION PLATFORM CASE PROGRAM [ARGUMENT...]
# PLATFORM is linux or windows; PROGRAM ARGUMENT... is how to start it (for
# Windows, through wine-run.sh, which then hands the program this script's
# own standard output and error).
set -euo pipefail
version=$1
platform=$2
case_name=$3
shift 3
work=$(mktemp -d)
output=$(mktemp -d)
trap 'rm -rf "$work" "$output"' EXIT
cd "$work"
touch "$output/stdout" "$output/stderr"
export VARDEL_WINE_PLAIN_OUTPUT=1

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program with the options given, its output in files; the text
# compared has its line ends as plain ones (expect_line_ends checks them).
run() {
  status=0
  start "$@" </dev/null >"$output/stdout" 2>"$output/stderr" || status=$?
  read_output
}
start() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" "$@"; }
read_output() {
  stdout=$(tr -d '\r' <"$output/stdout")
  stderr=$(tr -d '\r' <"$output/stderr")
}

expect() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stdout: $stdout; stderr: $stderr"
  [ -z "$(ls -A)" ] || fail "the program left files: $(ls -A)"
}

# Every line of the file ends as the platform's text files do: CR LF on
# Windows, LF alone on Linux.
expect_line_ends() {
  local file=$1 lines ending_in_cr carriage_returns
  lines=$(wc -l <"$file")
  ending_in_cr=$(grep -c $'\r$' "$file" || true)
  carriage_returns=$(tr -cd '\r' <"$file" | wc -c)
  [ "$lines" -gt 0 ] && [ "$(tail -c1 "$file" | od -An -c | tr -d ' ')" = '\n' ] ||
    fail "$2 does not end its last line: $(od -c "$file" | tail -3)"
  if [ "$platform" = windows ]; then
    [ "$ending_in_cr" -eq "$lines" ] && [ "$carriage_returns" -eq "$lines" ]
  else
    [ "$carriage_returns" -eq 0 ]
  fi || fail "$2 has $lines lines, $ending_in_cr of them ending in CR LF, $carriage_returns CRs in all"
}

# The help names "/?" on Windows, where it asks for the help, and only there.
expect_help() {
  for part in "Usage: vardel-config" "VrdelD3D.vdl" "current directory" "--help" "--version"; do
    grep -qF -- "$part" <<<"$stdout" || fail "the help lacks \"$part\": $stdout"
  done
  if [ "$platform" = windows ]; then
    grep -qE '^  /\? +print this help' <<<"$stdout" || fail "the help does not list /?: $stdout"
  else
    ! grep -qF '/?' <<<"$stdout" || fail "the help lists /?, which asks for nothing here: $stdout"
  fi
  [ -z "$stderr" ] || fail "stderr: $stderr"
}

# The toolkit's options the program refuses, as a user would give each, and
# why: Qt would apply them to a main window, never to a dialog, or mirror the
# fixed layout.
declare -A refused_arguments=(
  [reverse]="-reverse"
  [qwindowtitle]="-qwindowtitle Hello"
  [qwindowicon]="-qwindowicon icon.png"
  [qwindowgeometry]="--qwindowgeometry +10+10"
  [geometry]="-geometry 400x300+10+10"
)
fixed_place="the window has a fixed size and opens in the middle of the screen"
declare -A refused_reasons=(
  [reverse]="the dialog's layout is fixed, left to right, and its captions are English"
  [qwindowtitle]="the window keeps its own title"
  [qwindowicon]="the window keeps the program's own icon"
  [qwindowgeometry]=$fixed_place
  [geometry]=$fixed_place
)

expect_usage_error() {
  expect 2
  [ -z "$stdout" ] || fail "stdout: $stdout"
  local expected="vardel-config: error: $1
Try 'vardel-config --help' for more information."
  [ "$stderr" = "$expected" ] || fail "stderr: $stderr"
}

# What the program says when its help or version never reached the reader.
expect_unwritten() {
  expect 1
  [ "$stderr" = "vardel-config: error: could not write to standard output" ] || fail "stderr: $stderr"
}

version_text="vardel-config $version
Copyright (c) 2026 The vardel-config authors
License: MIT <https://opensource.org/license/mit>
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."

program=("$@")
case "$case_name" in
help)
  run --help
  expect 0
  expect_help
  ;;
version)
  run --version
  expect 0
  [ "$stdout" = "$version_text" ] || fail "version text: $stdout"
  [ -z "$stderr" ] || fail "stderr: $stderr"
  ;;
unknown-option)
  run --frobnicate
  expect_usage_error "unknown option '--frobnicate'"
  ;;
stray-argument)
  run VrdelD3D.vdl
  expect_usage_error "unexpected argument 'VrdelD3D.vdl'"
  ;;
after-end-of-options)
  # After "--" nothing is an option, not even --help.
  run -- --help
  expect_usage_error "unexpected argument '--help'"
  ;;
slash-question)
  run /?
  if [ "$platform" = windows ]; then
    expect 0
    expect_help
  else
    expect_usage_error "unexpected argument '/?'"
  fi
  ;;
slash-question-with-more)
  run /? --version
  expect_usage_error "'/?' cannot be combined with other arguments"
  ;;
help-unwritable)
  status=0
  start --help >/dev/full 2>"$output/stderr" || status=$?
  read_output
  expect_unwritten
  ;;
help-closed | version-closed)
  status=0
  start "--${case_name%-closed}" >&- 2>"$output/stderr" || status=$?
  read_output
  expect_unwritten
  ;;
version-to-file)
  run --version
  expect 0
  [ "$stdout" = "$version_text" ] || fail "version text: $stdout"
  expect_line_ends "$output/stdout" "the version text"
  ;;
help-to-pipe)
  status=0
  start --help </dev/null 2>"$output/stderr" | cat >"$output/stdout" || status=$?
  read_output
  expect 0
  expect_help
  expect_line_ends "$output/stdout" "the help"
  ;;
usage-error-to-file)
  run -v
  expect_usage_error "unknown option '-v'"
  expect_line_ends "$output/stderr" "the usage error"
  ;;
refused-*)
  option=${case_name#refused-}
  [ -n "${refused_arguments[$option]:-}" ] || fail "no refused option $option"
  read -ra arguments <<<"${refused_arguments[$option]}"
  run "${arguments[@]}"
  expect_usage_error "option '${arguments[0]}' cannot be used: ${refused_reasons[$option]}"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
echo "PASS: $case_name"
