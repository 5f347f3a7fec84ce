#!/usr/bin/env bash
# Starts PinWall.exe on the project's Wine desktop, with an optional picture path.
# Without a DISPLAY it runs on an Xvfb display of its own and says how to look at it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/tools/build.sh" >/dev/null

args=()
if [ $# -gt 0 ]; then
  picture="$1"
  # A Linux path becomes the Windows path Wine gives it.
  if [ -e "$picture" ]; then
    picture=$(WINEPREFIX="$build/wineprefix" winepath -w "$(realpath "$picture")" 2>/dev/null)
  fi
  args+=("$picture")
fi

if [ -z "${DISPLAY:-}" ]; then
  display=:77
  Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  export DISPLAY=$display
  sleep 1
  echo "PinWall.exe runs on the Xvfb display $display. Screenshot: DISPLAY=$display tools/screenshot shot.png"
fi
# A Wine server left from another display would keep the desktop there.
WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
"$root/tools/wine-run" "$build/win/PinWall.exe" "${args[@]}"
