#!/usr/bin/env bash
# Takes the README's and the help's pictures again from the real windows
# under Wine (the ReadmePictures* programs of win_tests) and writes them into
# docs/: the layout editor and its wallpaper, the calendar mode, the sheet of
# calendar patterns and the settings sheet's pages. `make test` leaves these
# programs out; the help file picks the new pictures up at the next build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/tools/build.sh"

export WINEPREFIX="$build/wineprefix"
wineserver -k 2>/dev/null || true
"$root/tools/with-display.sh" bash -c "
  '$root/tools/wine-run' --setup-only &&
  cd '$build/win/tests/win_tests' &&
  PINWALL_PICTURES_FOLDER='Z:$root/docs' \
    '$root/tools/wine-run' win_tests.exe --gtest_filter='ReadmePictures*'; rc=\$?
  wineserver -k 2>/dev/null; exit \$rc"
echo "Pictures written into $root/docs"
