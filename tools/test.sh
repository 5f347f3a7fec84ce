#!/usr/bin/env bash
# Builds everything and runs every test: the native core tests under the
# sanitizers, then the Windows tests under Wine on one Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/tools/build.sh"

echo "== Native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
(cd "$build/native" && ctest --output-on-failure)

echo "== Windows tests (Wine)"
# One display and one Wine server for the whole run: the tests share the prefix's desktop.
# A server left from another display would keep the desktop there.
export WINEPREFIX="$build/wineprefix"
wineserver -k 2>/dev/null || true
"$root/tools/with-display.sh" bash -c "
  '$root/tools/wine-run' --setup-only &&
  cd '$build/win' && ctest --output-on-failure; rc=\$?
  wineserver -k 2>/dev/null; exit \$rc"
