#!/usr/bin/env bash
# Renders the program icon's PNG sizes from the SVG (needs rsvg-convert, from librsvg2-bin).
# Run it after changing the SVG, and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" org.example.minvaro.svg -o "org.example.minvaro-$size.png"
done
