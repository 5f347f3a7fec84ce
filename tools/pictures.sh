#!/usr/bin/env bash
# Takes the README's and the help's pictures again from the real windows
# under Wine and writes them into docs/: the ReadmePictures* programs of
# win_tests (the layout editor and its wallpaper, the calendar mode, the sheet
# of calendar patterns, the settings sheet's pages), which `make test` leaves
# out, and the window shots three tests take when asked (the changer's settings
# window, the icon colour dialog, the holiday dialog). The help file picks the new pictures up at
# the next build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/tools/build.sh"

shots='ReadmePictures*:ChangerDlgTest.StoredValuesAreShownAndCancelKeepsThem'
shots+=':IconColourDlg.OpensWithTheStoredChoiceAndEnablesOnlyTheColoursInUse'
shots+=':HolidayDlg.AnEquinoxRuleIsShownEditedAndSaved'

export WINEPREFIX="$build/wineprefix"
wineserver -k 2>/dev/null || true
"$root/tools/with-display.sh" bash -c "
  '$root/tools/wine-run' --setup-only &&
  cd '$build/win/tests/win_tests' &&
  PINWALL_PICTURES_FOLDER='Z:$root/docs' PINWALL_WINDOW_SHOTS='Z:$root/docs' \
    '$root/tools/wine-run' win_tests.exe --gtest_filter='$shots'; rc=\$?
  wineserver -k 2>/dev/null; exit \$rc"
echo "Pictures written into $root/docs"
