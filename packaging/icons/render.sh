#!/bin/sh
# Renders the hicolor PNG sizes of the program icon from its SVG; the PNGs are committed.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" org.example.tavorin.svg -o "org.example.tavorin-$size.png"
done
