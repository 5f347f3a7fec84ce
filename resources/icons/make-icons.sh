#!/usr/bin/env bash
# Draws the program's icons with ImageMagick.
# The .ico files are committed; run this only to change their design.
set -euo pipefail
cd "$(dirname "$0")"

# out, "sizes", then the drawing on a 48 x 48 transparent square
icon() {
  local out="$1" sizes="$2" files=()
  shift 2
  for s in $sizes; do
    local f
    f="$(mktemp --suffix=".$s.png")"
    convert -size 48x48 xc:none "$@" -resize "${s}x${s}" "$f"
    files+=("$f")
  done
  convert "${files[@]}" "$out"
  rm -f "${files[@]}"
}

# A pin board with a photo: board colour, pin colour, name (16, 32 and 48 pixels).
draw() {
  icon "$3" "16 32 48" \
    -fill "$1" -stroke '#3a2a10' -strokewidth 2 -draw "roundrectangle 3,7 44,44 5,5" \
    -fill '#ffffff' -stroke '#808080' -strokewidth 1 -draw "rectangle 10,16 36,38" \
    -fill '#6fa8dc' -stroke none -draw "rectangle 12,18 34,36" \
    -fill '#3d8b3d' -draw "polygon 12,36 22,25 29,31 34,27 34,36" \
    -fill "$2" -stroke '#202020' -strokewidth 1.5 -draw "circle 30,10 36,10" \
    -stroke '#202020' -strokewidth 2 -draw "line 27,14 22,22"
}

# A colour chooser button's picture: a palette with three paints and a brush (16 and 32 pixels).
palette() {
  icon "$1" "16 32" \
    -fill '#f4e4c4' -stroke '#5a4020' -strokewidth 3 -draw "ellipse 22,26 20,17 0,360" \
    -fill '#e02020' -stroke '#401010' -strokewidth 1.5 -draw "circle 13,22 18,22" \
    -fill '#20a020' -stroke '#104010' -draw "circle 24,15 29,15" \
    -fill '#2050e0' -stroke '#101040' -draw "circle 34,22 39,22" \
    -fill '#ffffff' -stroke '#5a4020' -strokewidth 2 -draw "circle 22,33 25,33" \
    -stroke '#303030' -strokewidth 4 -draw "line 44,4 30,30"
}

draw '#c8a165' '#d02020' program.ico         # 128: the program
draw '#c8a165' '#2050d0' tray.ico            # 138: resting tray icon
draw '#f0d040' '#ff8000' tray-busy.ico       # 147: blinks with 138 while a mode runs
draw '#70c070' '#108010' tray-changer.ico    # 186: resting while the changer runs
palette colour-button.ico                    # 184: the colour buttons of the icon colour dialog
# 132: the mark of each row of the album list, a framed photo of hills under the sun (16 and 32 pixels).
icon album-row.ico "16 32" \
  -fill '#ffffff' -stroke '#505050' -strokewidth 3 -draw "rectangle 3,8 44,40" \
  -fill '#7fb8ee' -stroke none -draw "rectangle 7,12 40,36" \
  -fill '#f0c020' -draw "circle 32,18 36,18" \
  -fill '#3d8b3d' -draw "polygon 7,36 18,22 26,30 31,26 40,36"
# 163: the mark of each row of the holiday list, a red dot on 10 x 16 pixels.
convert -size 10x16 xc:none -fill '#d02020' -stroke '#601010' -strokewidth 1 -draw "circle 4.5,8 4.5,4" \
  -fill '#ffffff' -stroke none -draw "point 3,6" holiday-row.ico

# The catalogue's marks, telling parent, folder, archive and picture apart:
# drawn at 16, 32 and 48 pixels for the smaller thumbnail sizes and the report
# rows, and at 80 and 96 pixels for those thumbnail sizes.
manila_folder=(-fill '#e8c060' -stroke '#8a6420' -strokewidth 2
  -draw "polygon 3,12 17,12 21,16 44,16 44,42 3,42"
  -fill '#f6d880' -draw "rectangle 3,19 44,42")
parent_folder() {
  icon "$1" "$2" "${manila_folder[@]}" \
    -fill '#2060d0' -stroke '#103070' -strokewidth 1.5 -draw "polygon 23,21 33,31 27,31 27,39 19,39 19,31 13,31"
}
folder() { icon "$1" "$2" "${manila_folder[@]}"; }
archive() {
  icon "$1" "$2" \
    -fill '#b07cd8' -stroke '#4a2070' -strokewidth 2 -draw "rectangle 5,6 42,43" \
    -fill '#d0a8f0' -stroke none -draw "rectangle 7,8 40,16" \
    -fill '#303030' -draw "rectangle 21,6 26,30" \
    -fill '#e0e0e0' -draw "rectangle 22,8 25,10" -draw "rectangle 22,14 25,16" -draw "rectangle 22,20 25,22" \
    -fill '#f0c020' -stroke '#604000' -strokewidth 1 -draw "roundrectangle 19,30 28,38 2,2"
}
picture() {
  icon "$1" "$2" \
    -fill '#ffffff' -stroke '#404040' -strokewidth 2 -draw "rectangle 4,8 43,39" \
    -fill '#8cc8f0' -stroke none -draw "rectangle 7,11 40,36" \
    -fill '#f06020' -draw "circle 31,17 34,17" \
    -fill '#2f8f3f' -draw "polygon 7,36 17,21 25,30 30,25 40,36"
}
parent_folder catalogue-parent.ico "16 32 48"     # 167
parent_folder catalogue-parent-80.ico "80"        # 171
parent_folder catalogue-parent-96.ico "96"        # 174
folder catalogue-folder.ico "16 32 48"            # 169
folder catalogue-folder-80.ico "80"               # 172
folder catalogue-folder-96.ico "96"               # 176
archive catalogue-archive.ico "16 32 48"          # 177
archive catalogue-archive-80.ico "80"             # 178
archive catalogue-archive-96.ico "96"             # 179
picture catalogue-picture.ico "16 32 48"          # 181
picture catalogue-picture-80.ico "80"             # 182
picture catalogue-picture-96.ico "96"             # 183
# 180: a picture's row in report mode, a small framed landscape (16 pixels).
icon catalogue-picture-row.ico "16" \
  -fill '#ffffff' -stroke '#303030' -strokewidth 4 -draw "rectangle 3,6 44,42" \
  -fill '#60b0f0' -stroke none -draw "rectangle 7,10 40,38" \
  -fill '#208030' -draw "polygon 7,38 20,20 30,32 40,22 40,38"

# The settings sheet's plug-in page: the kinds in its list, a picture plug-in
# (143) and an archive plug-in (144) as a puzzle piece with a landscape or a
# zip, and its buttons, a folder to choose one (146) and a magnifying glass to
# take the Susie viewer's folder (139) (16 and 32 pixels).
piece() {
  local out="$1" face="$2" edge="$3"
  shift 3
  icon "$out" "16 32" \
    -fill "$face" -stroke "$edge" -strokewidth 2 -draw "roundrectangle 3,13 35,45 4,4" \
    -draw "circle 19,9 25,9" -draw "circle 40,29 45,29" -stroke none -draw "rectangle 14,12 24,16" \
    -draw "rectangle 34,24 36,34" "$@"
}
piece plugin-picture.ico '#8cc8f0' '#205080' \
  -fill '#2f8f3f' -draw "polygon 6,42 15,27 22,35 27,30 32,42" -fill '#f06020' -draw "circle 26,21 29,21"
piece plugin-archive.ico '#d0a8f0' '#4a2070' \
  -fill '#303030' -draw "rectangle 16,15 22,36" \
  -fill '#e0e0e0' -draw "rectangle 17,18 21,20" -draw "rectangle 17,24 21,26" -draw "rectangle 17,30 21,32" \
  -fill '#f0c020' -stroke '#604000' -strokewidth 1 -draw "roundrectangle 14,35 24,43 2,2"
icon plugin-browse.ico "16 32" "${manila_folder[@]}" \
  -fill '#ffffff' -stroke none -draw "circle 14,31 17,31" -draw "circle 24,31 27,31" -draw "circle 34,31 37,31"
icon plugin-search.ico "16 32" \
  -fill '#c0e0ff' -stroke '#203050' -strokewidth 4 -draw "circle 19,19 32,19" \
  -stroke '#604020' -strokewidth 7 -draw "line 29,29 43,43"
