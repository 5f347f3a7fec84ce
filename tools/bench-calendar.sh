#!/usr/bin/env bash
# Twenty calendars baked into a 1920 x 1080 wallpaper under Wine, split into
# capture, rendering, composing and writing (bench/calendar/CalendarBench.cpp).
#   tools/bench-calendar.sh [RUNS]   (default 7; the median is taken)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
deps="${PINWALL_BENCH_DEPS:-$root/build/deps}"
bench="${PINWALL_BENCH_BUILD:-$root/build/bench-win}"

"$root/tools/build-bench-deps.sh" "$deps" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$deps/install" >/dev/null
cmake --build "$bench" --target calendar_bench -j"$(nproc)" >/dev/null

export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
cd "$bench" && "$root/tools/wine-run" ./calendar_bench.exe "$runs"
