#!/usr/bin/env bash
# Wallpaper Direct under Wine: a 12 Mpx JPEG (made here by ImageMagick) dropped
# on the dialog until its preview is shown, against our own ReadJpeg + WriteBmp
# of the same file, medians in one run. Goal: at most 1.3 times.
#   tools/bench-direct.sh [RUNS]   (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
deps="${PINWALL_BENCH_DEPS:-$root/build/deps}"
bench="${PINWALL_BENCH_BUILD:-$root/build/bench-win}"
work="${PINWALL_BENCH_WORK:-$root/build/bench-direct}"

"$root/tools/build-bench-deps.sh" "$deps" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$deps/install" >/dev/null
cmake --build "$bench" --target direct_bench -j"$(nproc)" >/dev/null

# A program folder of its own, without plug-ins, and a photo-like 4000 x 3000 JPEG.
rm -rf "$work" && mkdir -p "$work"
cp "$bench/direct_bench.exe" "$work/"
printf '[SystemData]\r\nRegCheckedFlag=1\r\n' >"$work/PinWall.ini"
convert -size 4000x3000 -seed 7 plasma:fractal -quality 90 "$work/photo.jpg"

export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
# Wine's drive Z: is the root folder.
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }
echo "== Wallpaper Direct under Wine ($runs drops, medians)"
(unset DISPLAY; "$root/tools/wine-run" "$work/direct_bench.exe" "$(winpath "$work/photo.jpg")" "$runs") | tr -d '\r'
