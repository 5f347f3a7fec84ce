#!/usr/bin/env bash
# Draws the version page's picture (bitmap 157) with ImageMagick: three small
# photos pinned on a strip of cork board. The .bmp is committed; run this
# only to change it.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 96x32 xc:'#c8a165' \
  -fill '#b08850' -draw "point 7,5 point 31,22 point 55,9 point 79,26 point 90,4 point 18,27 point 66,17" \
  -stroke '#5a4020' -fill none -draw "rectangle 0,0 95,31" \
  -stroke '#606060' -fill white -draw "rectangle 6,6 29,25 rectangle 36,4 59,23 rectangle 66,8 89,27" \
  -stroke none -fill '#6fa8dc' -draw "rectangle 8,8 27,17" -fill '#3d8b3d' -draw "polygon 8,23 15,15 21,20 27,14 27,23" \
  -fill '#f0c020' -draw "circle 48,11 51,11" -fill '#8cc8f0' -draw "rectangle 38,16 57,21" \
  -fill '#c03030' -draw "circle 77,17 82,17" -fill '#3d8b3d' -draw "rectangle 68,22 87,25" \
  -fill '#d02020' -draw "circle 17,6 19,6 circle 47,4 49,4 circle 77,8 79,8" \
  -type TrueColor BMP3:version-picture.bmp
