#!/usr/bin/env bash
# Builds everything: the dependencies for Windows, the native core with its
# tests, and PinWall.exe with the Windows tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
jobs=$(nproc)

"$root/tools/ensure-packages.sh"
"$root/tools/build-deps.sh" "$build/deps"

cmake -S "$root" -B "$build/native" -G "Unix Makefiles" -DPINWALL_DEPS_DIR="$build/deps/install" >/dev/null
cmake --build "$build/native" -j"$jobs"

cmake -S "$root" -B "$build/win" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DPINWALL_DEPS_DIR="$build/deps/install" -DPINWALL_DIST_DIR="$build/dist" >/dev/null
cmake --build "$build/win" -j"$jobs"
