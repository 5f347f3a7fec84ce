#!/usr/bin/env bash
# Builds everything and runs every test: compiles the portable core with
# Clang too (when installed), runs the native core tests under the sanitizers,
# then the Windows tests under Wine on one Xvfb display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/tools/build.sh"

# The portable core must build with Clang as well: compiled, not run (its
# narrow literals stay UTF-8, see CMakeLists.txt). A Debug build compiles
# quickest, and Clang reports what it refuses in the portable code (target
# features, vector arguments) at any optimisation level.
if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  echo "== Portable core with Clang (build/clang, compiled only)"
  cmake -S "$root" -B "$build/clang" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPINWALL_DEPS_DIR="$build/deps/install" >/dev/null
  cmake --build "$build/clang" -j"$(nproc)" --target pinwall_portable
else
  echo "== No clang++: the Clang build of the portable core is left out"
fi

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
