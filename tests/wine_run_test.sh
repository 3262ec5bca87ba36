#!/usr/bin/env bash
# Checks when scripts/wine-run.sh starts a program a second time: only when
# wine itself failed, never when the program did. A stand-in wine on PATH
# plays each way a start can end, in turn; no real wine runs.
# Usage: wine_run_test.sh WINE_RUN
set -euo pipefail
wine_run=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stand-ins: wineboot makes a prefix's files, wineserver does nothing,
# and wine ends each start as the next line of the row's ends says (a
# status, then what the start writes, if anything), logging every start.
mkdir "$work/bin"
cat >"$work/bin/wineboot" <<'EOF'
#!/bin/sh
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
touch "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" "$WINEPREFIX/.update-timestamp"
EOF
printf '#!/bin/sh\n' >"$work/bin/wineserver"
cat >"$work/bin/wine" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$WINE_STARTS"
read -r status text < <(sed -n "$(wc -l <"$WINE_STARTS")p" "$WINE_ENDS")
[[ -z $text ]] || echo "$text"
((status < 128)) || kill -s "$(kill -l $((status - 128)))" $$
exit "$status"
EOF
chmod +x "$work/bin"/*
touch "$work/program.exe"

# Case: NAME, each start's end ("STATUS [TEXT]", comma-separated), the
# arguments after the program, the status wine-run.sh must give, and how
# many starts it must make.
cases=(
  "silent-test-failure|1,0 Note: a first line|--gtest_filter=A.B|0|2"
  "silent-test-failure-twice|1,1|--gtest_filter=A.B|1|2"
  "signal|137,0 Note: a first line|--gtest_filter=A.B|0|2"
  "signal-not-a-test|137,0|-x|0|2"
  "could-not-start|1 start.exe: ShellExecuteEx failed: File not found.,0|-x|0|2"
  "test-failed-after-writing|1 Note: a first line,0 Note: a first line|--gtest_filter=A.B|1|1"
  "silent-failure-not-a-test|2,0|--version|2|1"
  "passed|0 Note: a first line|--gtest_filter=A.B|0|1"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name ends arguments expected_status expected_starts <<<"$row"
  dir=$work/$name
  mkdir "$dir"
  tr ',' '\n' <<<"$ends" >"$dir/ends"
  status=0
  # shellcheck disable=SC2086  # the arguments are words
  PATH=$work/bin:$PATH WINE_ENDS=$dir/ends WINE_STARTS=$dir/starts VARDEL_WINE_DISPLAY=:99 \
    VARDEL_WINE_TEMPLATE=$work/template bash "$wine_run" "$dir/state" "$work/program.exe" $arguments \
    >"$dir/stdout" 2>"$dir/stderr" || status=$?
  starts=$(wc -l <"$dir/starts")
  [[ $status == "$expected_status" && $starts == "$expected_starts" ]] ||
    fail "$name: status $status after $starts starts, expected $expected_status after $expected_starts; stderr: $(cat "$dir/stderr")"
  if ((expected_starts == 2)); then
    grep -qx "wine-run.sh: wine failed to run $work/program.exe $arguments (status [0-9]*: .*); running it again" "$dir/stderr" ||
      fail "$name: stderr does not say why the program ran again: $(cat "$dir/stderr")"
    cmp -s <(grep '^wine-run.sh:' "$dir/stderr") "$dir/state/wine-failures.log" ||
      fail "$name: the failures log does not hold what stderr said"
  else
    ! grep -q 'running it again' "$dir/stderr" || fail "$name: stderr says it ran again: $(cat "$dir/stderr")"
  fi
done
echo "PASS: ${#cases[@]} ways a start ends"
