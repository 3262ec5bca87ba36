# Sourced by every script that starts wine: wine's own messages off, no Mono
# or Gecko installer, and no TMPDIR, with which Debian 13's wine 10 crashes at
# start, whatever folder it names (a Windows program takes its temporary
# folder from the prefix anyway).
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset TMPDIR
