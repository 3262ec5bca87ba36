#!/usr/bin/env bash
# Starts the program with its own options as a user would: with no display,
# in an empty directory. Checks what it prints, its exit status, and that no
# settings file (nor anything else) appears.
# Usage: command_line.sh VERSION CASE PROGRAM [ARGUMENT...]
# PROGRAM ARGUMENT... is how to start it (for Windows, through wine-run.sh).
set -euo pipefail
version=$1
case_name=$2
shift 2
work=$(mktemp -d)
output=$(mktemp -d)
trap 'rm -rf "$work" "$output"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program with the options given; a Windows program's output may
# come with CRLF line ends, which are taken as plain ones.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program[@]}" "$@" \
    </dev/null >"$output/stdout" 2>"$output/stderr" || status=$?
  stdout=$(tr -d '\r' <"$output/stdout")
  stderr=$(tr -d '\r' <"$output/stderr")
}

expect() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1; stdout: $stdout; stderr: $stderr"
  [ -z "$(ls -A)" ] || fail "the program left files: $(ls -A)"
}

program=("$@")
case "$case_name" in
help)
  run --help
  expect 0
  for part in "Usage: vardel-config" "VrdelD3D.vdl" "current directory" "--help" "--version"; do
    grep -qF -- "$part" <<<"$stdout" || fail "the help lacks \"$part\": $stdout"
  done
  [ -z "$stderr" ] || fail "stderr: $stderr"
  ;;
version)
  run --version
  expect 0
  [ "$stdout" = "vardel-config $version" ] || fail "version text: $stdout"
  [ -z "$stderr" ] || fail "stderr: $stderr"
  ;;
unknown-option)
  run --frobnicate
  expect 2
  [ -z "$stdout" ] || fail "stdout: $stdout"
  expected="vardel-config: unknown option '--frobnicate'
Try 'vardel-config --help' for more information."
  [ "$stderr" = "$expected" ] || fail "stderr: $stderr"
  ;;
stray-argument)
  run VrdelD3D.vdl
  expect 2
  grep -qx "vardel-config: unexpected argument 'VrdelD3D.vdl'" <<<"$stderr" || fail "stderr: $stderr"
  ;;
help-unwritable)
  # A help that never reached its reader is a failure, not a success.
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "${program[@]}" --help >/dev/full 2>"$output/stderr" || status=$?
  stdout= stderr=$(cat "$output/stderr")
  expect 1
  [ "$stderr" = "vardel-config: error: could not write to standard output" ] || fail "stderr: $stderr"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
echo "PASS: $case_name"
