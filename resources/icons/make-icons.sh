#!/usr/bin/env bash
# Draws the program's icons (16, 32 and 48 pixels) with ImageMagick.
# The .ico files are committed; run this only to change their design.
set -euo pipefail
cd "$(dirname "$0")"

# board colour, pin colour, name
draw() {
  local board="$1" pin="$2" out="$3" sizes=()
  for s in 16 32 48; do
    local f="/tmp/pinwall-icon-$s.png"
    convert -size 48x48 xc:none \
      -fill "$board" -stroke '#3a2a10' -strokewidth 2 -draw "roundrectangle 3,7 44,44 5,5" \
      -fill '#ffffff' -stroke '#808080' -strokewidth 1 -draw "rectangle 10,16 36,38" \
      -fill '#6fa8dc' -stroke none -draw "rectangle 12,18 34,36" \
      -fill '#3d8b3d' -draw "polygon 12,36 22,25 29,31 34,27 34,36" \
      -fill "$pin" -stroke '#202020' -strokewidth 1.5 -draw "circle 30,10 36,10" \
      -stroke '#202020' -strokewidth 2 -draw "line 27,14 22,22" \
      -resize ${s}x${s} "$f"
    sizes+=("$f")
  done
  convert "${sizes[@]}" "$out"
  rm -f "${sizes[@]}"
}

draw '#c8a165' '#d02020' program.ico         # 128: the program
draw '#c8a165' '#2050d0' tray.ico            # 138: resting tray icon
draw '#f0d040' '#ff8000' tray-busy.ico       # 147: blinks with 138 while a mode runs
draw '#70c070' '#108010' tray-changer.ico    # 186: resting while the changer runs
