#!/usr/bin/env bash
# Draws the album layout editor's four toolbar images (30 x 30 each, side by
# side) with ImageMagick: compose the album, bulk edit, background, exit.
# The .bmp is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"

# Compose: two photos pinned on a board, a green tick over them.
convert -size 30x30 xc:'#c0c0c0' \
  -fill '#c8a165' -stroke '#5a4020' -draw "rectangle 2,4 27,26" \
  -fill white -stroke '#606060' -draw "rectangle 5,7 14,16 rectangle 13,12 24,23" \
  -stroke none -fill '#6fa8dc' -draw "rectangle 14,13 23,22" \
  -stroke '#108010' -strokewidth 3 -fill none -draw "polyline 6,18 10,23 19,9" \
  compose.png
# Bulk edit: three stacked photos, each with a red frame.
convert -size 30x30 xc:'#c0c0c0' \
  -fill '#f0f0f0' -stroke '#c02020' -strokewidth 2 \
  -draw "rectangle 3,3 17,13 rectangle 8,9 22,19 rectangle 13,15 27,26" \
  -stroke none -fill '#3d8b3d' -draw "rectangle 15,17 25,24" \
  bulk.png
# Background: a sky-to-grass landscape with a sun, squared like graph paper.
convert -size 30x30 xc:'#c0c0c0' \
  -fill '#8cc8f0' -stroke '#204060' -draw "rectangle 2,3 27,26" \
  -stroke none -fill '#f0c020' -draw "circle 21,9 24,9" \
  -fill '#3d8b3d' -draw "polygon 3,26 11,15 17,21 22,17 27,22 27,26" \
  -stroke '#ffffff' -strokewidth 1 -draw "line 8,3 8,26 line 14,3 14,26 line 20,3 20,26 line 2,10 27,10 line 2,17 27,17" \
  background.png
# Exit: a door with an arrow leaving it.
convert -size 30x30 xc:'#c0c0c0' \
  -fill '#8a5a2a' -stroke '#402010' -draw "rectangle 4,3 16,27" \
  -fill '#f0c020' -stroke none -draw "circle 13,15 14,15" \
  -stroke '#a01010' -strokewidth 3 -draw "line 15,15 26,15" \
  -fill '#a01010' -stroke none -draw "polygon 22,10 28,15 22,20" \
  exit.png
convert compose.png bulk.png background.png exit.png +append -type TrueColor BMP3:editor-toolbar.bmp
rm -f compose.png bulk.png background.png exit.png
