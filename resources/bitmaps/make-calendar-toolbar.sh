#!/usr/bin/env bash
# Draws the calendar window's three toolbar images (38 x 30 each, side by
# side) with ImageMagick: bake into the wallpaper, the function menu, close.
# The .bmp is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"

# Bake: a calendar sheet with a red title bar, pinned onto a landscape.
convert -size 38x30 xc:'#c0c0c0' \
  -fill '#6fa8dc' -stroke '#204060' -draw "rectangle 3,4 34,26" \
  -stroke none -fill '#3d8b3d' -draw "polygon 4,26 14,16 22,22 28,17 34,22 34,26" \
  -fill white -stroke '#404040' -draw "rectangle 9,2 28,19" \
  -stroke none -fill '#c0392b' -draw "rectangle 10,3 27,7" \
  -fill '#404040' -draw "point 12,10 point 16,10 point 20,10 point 24,10 point 12,13 point 16,13 point 20,13 point 24,13 point 12,16 point 16,16 point 20,16" \
  create.png
# Function menu: a drop-down list with a triangle.
convert -size 38x30 xc:'#c0c0c0' \
  -fill white -stroke '#404040' -draw "rectangle 6,4 31,25" \
  -stroke '#1f4e79' -strokewidth 2 -draw "line 10,9 22,9 line 10,14 22,14 line 10,19 22,19" \
  -stroke none -fill '#1f4e79' -draw "polygon 24,12 30,12 27,16" \
  menu.png
# Close: a red cross.
convert -size 38x30 xc:'#c0c0c0' \
  -stroke '#a01010' -strokewidth 4 -draw "line 11,7 27,23 line 27,7 11,23" \
  close.png
convert create.png menu.png close.png +append -type TrueColor BMP3:calendar-toolbar.bmp
rm -f create.png menu.png close.png
