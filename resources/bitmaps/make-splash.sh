#!/usr/bin/env bash
# Draws the start-up picture with ImageMagick: photos pinned on a cork board
# and the program's name. The .bmp is committed; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"

# A photo at x,y, turned by angle: white border, sky, hills, a pin.
photo() {
  local x="$1" y="$2" angle="$3" sky="$4" land="$5"
  convert -size 96x76 xc:white \
    -fill "$sky" -draw "rectangle 6,6 89,63" \
    -fill "$land" -draw "polygon 6,63 30,38 48,52 66,34 89,52 89,63" \
    -fill '#fff3a0' -draw "circle 72,18 78,18" \
    -background none -rotate "$angle" png:- |
    convert - -background none \( +clone -fill '#00000060' -colorize 100 -blur 0x2 \) +swap \
      -geometry +3+3 -composite png:- >"photo-$x.png"
  layers+=("photo-$x.png" -geometry "+$x+$y" -composite)
  pins+=(-fill '#c0392b' -stroke '#401010' -strokewidth 1 -draw "circle $((x + 50)),$((y + 8)) $((x + 55)),$((y + 8))")
}

layers=() pins=()
photo 24 30 -8 '#6fa8dc' '#3d8b3d'
photo 132 22 5 '#f6b26b' '#7f6000'
photo 240 34 -3 '#9fc5e8' '#38761d'

convert -seed 7 -size 360x200 xc:'#b5844f' -attenuate 0.5 +noise Multiplicative -blur 0x0.6 \
  -fill none -stroke '#4a2f12' -strokewidth 6 -draw "rectangle 3,3 356,196" \
  "${layers[@]}" "${pins[@]}" \
  -stroke none -fill '#00000080' -font DejaVu-Sans-Bold -pointsize 30 -annotate +62+169 'Pinboard Wall' \
  -fill '#fffaf0' -annotate +60+167 'Pinboard Wall' \
  -type TrueColor BMP3:splash.bmp
rm -f photo-*.png
