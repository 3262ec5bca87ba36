#!/usr/bin/env bash
# Makes and prints a new empty folder for a run's throwaway files: in memory
# (/dev/shm) when it has more than GIB GiB free, else under FALLBACK. Syncs
# there cost nothing, and no write waits on a disk shared with busy
# neighbours (seen here: 1.8 MB/s, minutes per sync).
# Usage: scratch-dir.sh GIB FALLBACK NAME
set -euo pipefail
parent=$2
if [[ -d /dev/shm && -w /dev/shm ]] &&
  (($(df --output=avail -k /dev/shm | tail -n 1) > $1 * 1024 * 1024)); then
  parent=/dev/shm
fi
mkdir -p "$parent"
mktemp -d "$parent/$3.XXXXXX"
