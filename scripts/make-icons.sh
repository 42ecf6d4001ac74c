#!/usr/bin/env bash
# Renders the icon data/icons/yanitor.svg into the PNGs of the hicolor theme
# (data/icons/hicolor/NxN/apps/yanitor.png) and the Windows icon
# data/icons/yanitor.ico. The results are committed, so that a build needs no
# image tools; run this again after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh icons

svg=data/icons/yanitor.svg
for n in 16 24 32 48 64 128 256; do
  klasor="data/icons/hicolor/${n}x${n}/apps"
  mkdir -p "$klasor"
  # Rendered from the vector at each size (not scaled down from a large PNG),
  # so that small sizes stay sharp.
  rsvg-convert --width "$n" --height "$n" --format png --output "$klasor/yanitor.png" "$svg"
done

# The .ico: the small sizes as bitmaps, 256 as PNG (as Windows expects it).
h=data/icons/hicolor
icotool --create --output data/icons/yanitor.ico \
  "$h/16x16/apps/yanitor.png" "$h/24x24/apps/yanitor.png" "$h/32x32/apps/yanitor.png" \
  "$h/48x48/apps/yanitor.png" "$h/64x64/apps/yanitor.png" --raw="$h/256x256/apps/yanitor.png"
icotool --list data/icons/yanitor.ico
