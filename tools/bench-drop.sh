#!/usr/bin/env bash
# Twenty photos of today's size dropped at once on the album layout editor
# until they are twenty panels, under Wine on a 1920 x 1080 desktop, against
# djpeg decoding the same files in full one after another, in the same run;
# with the process's peak memory. Goals for 24 Mpx: no more time than djpeg,
# peak under 1 GB; 48 Mpx photos must work.
#   tools/bench-drop.sh [RUNS]   (default 3; medians)
# The photos are made once with ImageMagick from a real one (MATE's elephants,
# 5640 x 3172) enlarged to 6000 x 4000 and 8000 x 6000 with a little grain,
# each seed its own, quality 90, cached in build/bench-drop-photos.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
deps="${PINWALL_BENCH_DEPS:-$root/build/deps}"
bench="${PINWALL_BENCH_BUILD:-$root/build/bench-win}"
work="${PINWALL_BENCH_WORK:-$root/build/bench-drop}"
photos="${PINWALL_BENCH_PHOTOS:-$root/build/bench-drop-photos}"
source_photo=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg

if [ ! -f "$source_photo" ] || ! command -v djpeg >/dev/null || ! command -v convert >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "== Installing mate-backgrounds libjpeg-turbo-progs imagemagick"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mate-backgrounds \
      libjpeg-turbo-progs imagemagick >/dev/null
  else
    echo "Missing packages; run: sudo apt-get install mate-backgrounds libjpeg-turbo-progs imagemagick" >&2
    exit 1
  fi
fi

make_photos() {  # SIZE FOLDER
  [ "$(find "$2" -name '*.jpg' 2>/dev/null | wc -l)" -eq 20 ] && return 0
  echo "== Making 20 photos of $1 (${2#"$root"/})"
  rm -rf "$2" && mkdir -p "$2"
  for i in $(seq -w 1 20); do
    convert "$source_photo" -resize "$1!" -seed "$i" -attenuate 0.3 +noise Gaussian -quality 90 "$2/photo$i.jpg" &
    [ $((10#$i % $(nproc))) -eq 0 ] && wait
  done
  wait
}
make_photos 6000x4000 "$photos/24mpx"
make_photos 8000x6000 "$photos/48mpx"

"$root/tools/build-bench-deps.sh" "$deps" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$deps/install" >/dev/null
cmake --build "$bench" --target drop_bench -j"$(nproc)" >/dev/null

# A program folder of its own, without plug-ins.
rm -rf "$work" && mkdir -p "$work"
cp "$bench/drop_bench.exe" "$work/"
printf '[SystemData]\r\nRegCheckedFlag=1\r\n[DefaultData]\r\nSpiFold=\r\n' >"$work/PinWall.ini"
export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }
run_drop() {  # FOLDER
  local command=("$root/tools/wine-run" explorer /desktop=BenchDrop,1920x1080 "$work/drop_bench.exe" "$(winpath "$1")" "$runs")
  if [ -n "${DISPLAY:-}" ]; then "${command[@]}"; else xvfb-run -a -s "-screen 0 1920x1080x24" "${command[@]}"; fi |
    tr -d '\r'
}
djpeg_ms() {  # FOLDER: the median of RUNS decodes of every photo in turn, in milliseconds
  local times=()
  for _ in $(seq "$runs"); do
    local start=$(date +%s%N)
    for photo in "$1"/*.jpg; do djpeg -outfile /dev/null "$photo"; done
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

for size in 24mpx 48mpx; do
  echo "== 20 photos of ${size%mpx} Mpx dropped on the layout editor (median of $runs)"
  theirs=$(djpeg_ms "$photos/$size")
  run_drop "$photos/$size" >"$work/$size.txt"
  python3 - "$work/$size.txt" "$theirs" "$size" <<'PY'
import sys
lines = dict(line.rstrip("\n").split(" ", 1) for line in open(sys.argv[1]) if " " in line)
ours, theirs, size = float(lines["drop_ms"]), float(sys.argv[2]), sys.argv[3]
peak = max(float(lines["peak_working_set_mb"]), float(lines["peak_pagefile_mb"]))
print(f"screen {lines['screen']}; first photo {lines['first']}")
print(f"{'dropped until 20 panels (Wine)':44}{ours:8.0f} ms")
print(f"{'djpeg, each decoded in full in turn':44}{theirs:8.0f} ms")
print(f"peak working set {float(lines['peak_working_set_mb']):.0f} MB, peak private bytes {float(lines['peak_pagefile_mb']):.0f} MB")
if size == "24mpx":
    print(f"{ours / theirs:.2f} x djpeg's time (goal <= 1.00): {'met' if ours <= theirs else 'NOT met'}; "
          f"peak {peak:.0f} MB (goal < 1024): {'met' if peak < 1024 else 'NOT met'}")
else:
    print("20 panels made: met")
PY
done
