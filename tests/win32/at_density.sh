#!/usr/bin/env bash
# Runs a Windows test program under wine on a private Xvfb display whose
# screen has the density given, in dots per inch (wine's LogPixels).
# Usage: at_density.sh WINE_RUN WINE_STATE DPI PROGRAM [ARGUMENT...]
set -euo pipefail
wine_run=$1
wine_state=$2
dpi=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb-session.sh"
start_private_display
trap stop_private_display EXIT
VARDEL_WINE_DISPLAY=$DISPLAY VARDEL_WINE_DPI=$dpi "$wine_run" "$wine_state" "$@"
