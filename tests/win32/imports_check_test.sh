#!/usr/bin/env bash
# Runs imports_test.sh on a program and checks its verdict: with EXPECTED
# empty the program must pass; otherwise the check must fail with a FAIL
# line on stderr that holds EXPECTED.
# Usage: imports_check_test.sh EXPECTED COMMAND... (the check and its arguments)
set -uo pipefail
expected=$1
shift
stderr=$("$@" 2>&1 >/dev/null)
status=$?
if [[ -z $expected ]]; then
  ((status == 0)) || { echo "FAIL: the check refused the program (status $status): $stderr"; exit 1; }
elif ((status == 0)); then
  echo "FAIL: the check let the program through; expected a refusal naming: $expected"
  exit 1
elif ! grep -F -- "$expected" <<<"$stderr" | grep -q '^FAIL: '; then
  echo "FAIL: the refusal does not name \"$expected\": $stderr"
  exit 1
fi
echo "PASS: ${expected:-accepted}"
