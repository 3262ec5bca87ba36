#!/usr/bin/env bash
# Fails, naming them, when a test that ctest runs in the build tree (the
# cross-built trees' tests among them) has no time limit of its own: a hang
# there would hold the run for ctest's default of 25 minutes.
# Usage: time_limits.sh CTEST BUILD_DIR
set -euo pipefail
tests=$("$1" --test-dir "$2" --show-only=json-v1)
untimed=$(jq -r '.tests[] | select(all(.properties[]?; .name != "TIMEOUT")) | .name' <<<"$tests")
[ "$(jq '.tests | length' <<<"$tests")" -gt 0 ] || { echo "FAIL: ctest lists no tests in $2" >&2; exit 1; }
[ -z "$untimed" ] || { printf 'FAIL: tests without a time limit:\n%s\n' "$untimed" >&2; exit 1; }
echo "PASS: every test has a time limit"
