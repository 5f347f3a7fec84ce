#!/usr/bin/env bash
# The program's windows under Wine. First the start-up time and idle memory of
# PinWall.exe, each against a minimal tray program (bench/tray/MinimalTray.cpp):
# the time from process start until the icon is in the notification area, and
# the working set of the idle process after start-up. Goals: start within 1.3
# times the minimal program's, working set within its figure plus 3 MB. Then
# the album list opened with 200 albums against reading their headers alone.
#   tools/bench-tray.sh [RUNS]   (default 7; the median is taken)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
bench="$root/build/bench-win"
work="$root/build/bench-tray"

"$root/tools/build.sh" >/dev/null
"$root/tools/build-bench-deps.sh" "$root/build/deps" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$root/build/deps/install" >/dev/null
cmake --build "$bench" --target minimal_tray tray_bench album_list_bench -j"$(nproc)" >/dev/null

# A program folder of its own: the program as users get it, first settings only.
rm -rf "$work" && mkdir -p "$work/program"
cp "$root/build/win/PinWall.exe" "$work/program/"
cp -r "$root/build/win/plugins" "$work/program/" 2>/dev/null || true
printf '[SystemData]\r\nRegCheckedFlag=1\r\n' >"$work/program/PinWall.ini"
cp "$bench/minimal_tray.exe" "$bench/tray_bench.exe" "$work/"

export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
# Wine's drive Z: is the root folder.
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }
# Long enough for the start-up picture (2.5 s) to have gone.
settle=3000
measure() { # program, window title -> one "ms KiB" line per run
  (unset DISPLAY; "$root/tools/wine-run" "$work/tray_bench.exe" "$runs" "$settle" "$(winpath "$1")" "$2") | tr -d '\r'
}

echo "== Start-up and idle memory under Wine ($runs starts each, medians)"
measure "$work/minimal_tray.exe" MinimalTray >"$work/minimal.txt"
measure "$work/program/PinWall.exe" TrayIconHandler >"$work/pinwall.txt"
python3 - "$work/minimal.txt" "$work/pinwall.txt" <<'PY'
import statistics, sys
def read(path):
    rows = [line.split() for line in open(path) if line.strip()]
    if not rows: sys.exit(f"no measurements in {path}")
    return statistics.median(float(r[0]) for r in rows), statistics.median(int(r[1]) for r in rows) / 1024
(min_ms, min_mb), (pw_ms, pw_mb) = read(sys.argv[1]), read(sys.argv[2])
print(f"{'':28}{'start to icon':>16}{'idle working set':>20}")
print(f"{'minimal tray program':28}{min_ms:13.1f} ms{min_mb:17.1f} MB")
print(f"{'PinWall.exe':28}{pw_ms:13.1f} ms{pw_mb:17.1f} MB")
start_ratio, extra_mb = pw_ms / min_ms, pw_mb - min_mb
print(f"start {start_ratio:.2f}x the minimal program (goal <= 1.3x): {'met' if start_ratio <= 1.3 else 'NOT met'}")
print(f"working set +{extra_mb:.1f} MB over it (goal <= +3 MB): {'met' if extra_mb <= 3 else 'NOT met'}")
PY

# The album list with 200 albums against reading their headers alone.
echo
echo "== The album list with 200 albums under Wine (best of $runs)"
(unset DISPLAY; "$root/tools/wine-run" "$bench/album_list_bench.exe" "$runs") | tr -d '\r'
