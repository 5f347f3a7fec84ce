#!/usr/bin/env bash
# Builds the native benchmarks (Release, no sanitizers) in build/bench, runs
# them, times the same work with djpeg, ImageMagick and libvips on the same
# pictures, and prints our time, theirs and the ratio for each speed goal;
# then runs the same cases in the Windows build under Wine.
# Not part of `make test`: no test asserts a time.
#   tools/bench.sh [REPETITIONS]   (default 5; best of that many is taken)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
runs=${1:-5}

# Tools the comparison needs, by the Debian package that has them.
declare -A needed=([vips]=libvips-tools [djpeg]=libjpeg-turbo-progs [hyperfine]=hyperfine
                   [convert]=imagemagick [python3]=python3)
missing=()
for tool in "${!needed[@]}"; do
  command -v "$tool" >/dev/null || missing+=("${needed[$tool]}")
done
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/libdeflate.h ] || missing+=(libdeflate-dev)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "== Installing ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  elif [ ${#missing[@]} -eq 1 ] && [ "${missing[0]}" = hyperfine ]; then
    echo "hyperfine is missing (sudo apt-get install hyperfine); timing with a plain loop instead"
  else
    echo "Missing packages; run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The PNG write cases enlarge a photo from libjpeg-turbo's test pictures.
"$root/tools/build-deps.sh" "$root/build/deps" >/dev/null
echo "== Building the benchmarks (build/bench, Release, no sanitizers)"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DPINWALL_DEPS_DIR="$root/build/deps/install" >/dev/null
cmake --build "$build" --target pinwall_bench -j"$(nproc)" >/dev/null

pictures="$build/pictures"
if [ ! -f "$pictures/4000x3000.jpg" ] || [ ! -f "$pictures/640x480.png" ] || [ ! -f "$pictures/1x1.png" ]; then
  echo "== Writing the pictures into build/bench/pictures"
  mkdir -p "$pictures"
  "$build/pinwall_bench" --write-pictures "$pictures"
fi

python3 "$root/tools/bench-compare.py" "$build" "$runs"

# The same cases in the Windows build that users run, under Wine.
echo
echo "== Windows build (i686: SSE2, and AVX2 where the processor has it) under Wine"
"$root/tools/build-bench-deps.sh" "$root/build/deps"
cmake -S "$root" -B "$root/build/bench-win" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$root/build/deps/install" >/dev/null
cmake --build "$root/build/bench-win" --target pinwall_bench -j"$(nproc)" >/dev/null
windows_pictures=$(WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}" winepath -w "$pictures" 2>/dev/null)
# One run prints its own lines; several print only their mean and median.
aggregates=false
[ "$runs" -gt 1 ] && aggregates=true
"$root/tools/wine-run" "$root/build/bench-win/pinwall_bench.exe" "--pictures=$windows_pictures" \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only="$aggregates" 2>&1 |
  grep -E '^(BM_|Run on|Benchmark)' | grep -v -E '_(stddev|cv) '

