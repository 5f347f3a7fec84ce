#!/usr/bin/env bash
# The wallpaper changer under Wine. One change of a 12 Mpx JPEG to a 1920 x 1080
# screen with method 4, full-size decode against the reduced one (goal: at
# least 2 times faster), then the working set over many changes through the
# real change step (goal: after the last change within 2 MB of what it was
# after the first ten; no handles or GDI objects left behind).
#   tools/bench-changer.sh [RUNS] [CHANGES]   (default 7 runs, 500 changes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
changes=${2:-500}
bench="$root/build/bench-win"
work="$root/build/bench-changer"

"$root/tools/build.sh" >/dev/null
"$root/tools/build-bench-deps.sh" "$root/build/deps" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$root/build/deps/install" >/dev/null
cmake --build "$bench" --target changer_bench -j"$(nproc)" >/dev/null

# A program folder of its own: settings, list and wallpaper file stay in it.
rm -rf "$work" && mkdir -p "$work"
cp "$bench/changer_bench.exe" "$work/"
export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
run() { (unset DISPLAY; "$root/tools/wine-run" "$work/changer_bench.exe" "$@") | tr -d '\r'; }

echo "== One change of a 12 Mpx JPEG to 1920 x 1080, method 4 (median of $runs, ms)"
run speed "$runs" >"$work/speed.txt"
echo "== $changes changes: working set (KiB), handles, GDI objects"
run memory "$changes" >"$work/memory.txt"
python3 - "$work/speed.txt" "$work/memory.txt" <<'PY'
import sys
speed = dict(line.split() for line in open(sys.argv[1]) if line.strip())
full, reduced = float(speed["full"]), float(speed["reduced"])
ratio = full / reduced
print(f"full-size decode path {full:8.1f} ms\nreduced decode path   {reduced:8.1f} ms\n"
      f"speed-up {ratio:.2f}x (goal >= 2x): {'met' if ratio >= 2 else 'NOT met'}")
memory = {parts[0]: [int(v) for v in parts[1:]] for parts in (line.split() for line in open(sys.argv[2])) if parts}
(ws10, handles10, gdi10), (ws, handles, gdi) = memory["after10"], memory["after"]
growth = ws - ws10
print(f"working set after 10: {ws10} KiB, after all: {ws} KiB, growth {growth} KiB "
      f"(goal <= 2048): {'met' if growth <= 2048 else 'NOT met'}")
print(f"handles {handles10} -> {handles}, GDI objects {gdi10} -> {gdi}")
PY
