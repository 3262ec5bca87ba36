#!/usr/bin/env bash
# Makes the icon's PNG sizes and the Windows .ico from icons/vardel-config.svg,
# with Debian's rsvg-convert (librsvg2-bin) and icotool (icoutils). Run it
# after changing the SVG and commit what it writes: the builds take the
# files as they are, so they need neither tool.
#   icons/vardel-config-SIZE.png  the window's and the hicolor theme's sizes
#   icons/vardel-config.ico       16, 24, 32, 48 and 256 px for the exe
set -euo pipefail
icons=$(cd "$(dirname "$0")/../icons" && pwd)
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "$icons/vardel-config-$size.png" "$icons/vardel-config.svg"
done
# The 256 px image goes in as PNG, as Windows Vista and later read it.
icotool --create --output "$icons/vardel-config.ico" \
  "$icons"/vardel-config-{16,24,32,48}.png --raw="$icons/vardel-config-256.png"
