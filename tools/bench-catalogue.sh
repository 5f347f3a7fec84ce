#!/usr/bin/env bash
# The catalogue's thumbnails of a folder of 200 photos (12 Mpx JPEG) at S = 96,
# under Wine, in one run: our pool on one thread (threads 0) against
# vipsthumbnail --size 96 on one thread (VIPS_CONCURRENCY=1) on the same
# files, and our pool on its default workers against threads 0. Goals: one
# thread no slower than vipsthumbnail; at least 3 times the one-thread speed
# on 4 or more cores. Best wall-clock time of RUNS each.
#   tools/bench-catalogue.sh [RUNS]   (default 3)
# The photos are made once with ImageMagick: 20 distinct ones (plasma with
# noise, quality 90), each linked under ten names, cached in build/bench-photos.
# vipsthumbnail also writes each thumbnail as a small JPEG (into a temporary
# folder); ours ends with the image-list cell. PINWALL_BENCH_WIN,
# PINWALL_DEPS_DIR, PINWALL_BENCH_PHOTOS and PINWALL_WINEPREFIX choose other folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
bench="${PINWALL_BENCH_WIN:-$root/build/bench-win}"
deps="${PINWALL_DEPS_DIR:-$root/build/deps/install}"
photos="${PINWALL_BENCH_PHOTOS:-$root/build/bench-photos}"
side=96
distinct=20
copies=10

if ! command -v vipsthumbnail >/dev/null || ! command -v convert >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "== Installing libvips-tools imagemagick"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libvips-tools imagemagick >/dev/null
  else
    echo "Missing packages; run: sudo apt-get install libvips-tools imagemagick" >&2
    exit 1
  fi
fi

if [ "$(find "$photos" -name '*.jpg' 2>/dev/null | wc -l)" -ne $((distinct * copies)) ]; then
  echo "== Making $distinct photos of 4000 x 3000, each under $copies names (${photos#"$root"/})"
  rm -rf "$photos" && mkdir -p "$photos/made"
  for i in $(seq -w 1 $distinct); do
    # Plasma made small and enlarged keeps its broad shapes; the noise is the grain.
    convert -seed "$i" -size 1000x750 plasma: -resize 4000x3000! -attenuate 0.4 +noise Gaussian \
      -quality 90 "$photos/made/photo$i.jpg" &
    [ $((10#$i % $(nproc))) -eq 0 ] && wait
  done
  wait
  for i in $(seq -w 1 $distinct); do
    for c in $(seq -w 1 $copies); do ln "$photos/made/photo$i.jpg" "$photos/p$i-$c.jpg"; done
  done
  rm -rf "$photos/made"
fi

[ -n "${PINWALL_DEPS_DIR:-}" ] || "$root/tools/build-deps.sh" "$root/build/deps" >/dev/null
"$root/tools/build-bench-deps.sh" "$(dirname "$deps")" >/dev/null
cmake -S "$root" -B "$bench" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DPINWALL_BENCHMARKS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DPINWALL_DEPS_DIR="$deps" >/dev/null
cmake --build "$bench" --target catalogue_bench -j"$(nproc)" >/dev/null

export PINWALL_WINEPREFIX="${PINWALL_WINEPREFIX:-$root/build/wineprefix}"
winpath() { local path="$1"; echo "Z:${path//\//\\}"; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== $((distinct * copies)) photos of 12 Mpx as thumbnails of $side pixels (best of $runs)"
vips_best=""
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  VIPS_CONCURRENCY=1 vipsthumbnail --size "$side" -o "$out/%s.jpg" "$photos"/*.jpg
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$vips_best" ] || [ "$took" -lt "$vips_best" ]; then vips_best=$took; fi
done
(unset DISPLAY; "$root/tools/wine-run" "$bench/catalogue_bench.exe" "$(winpath "$photos")" "$side" "$runs") |
  tr -d '\r' >"$out/ours.txt"
python3 - "$out/ours.txt" "$vips_best" <<'PY'
import sys
lines = [line.split() for line in open(sys.argv[1]) if line.strip()]
cores = int(next(l[1] for l in lines if l[0] == "cores"))
one = next(float(l[3]) for l in lines if l[:2] == ["threads", "0"])
pool_threads, pool = next((int(l[1]), float(l[3])) for l in lines if l[0] == "threads" and l[1] != "0")
vips = float(sys.argv[2])
print(f"cores: {cores}")
print(f"{'':40}{'ms':>10}")
print(f"{'vipsthumbnail, VIPS_CONCURRENCY=1':40}{vips:10.0f}")
print(f"{'our pool, threads 0 (Wine)':40}{one:10.0f}")
print(f"{f'our pool, {pool_threads} threads (Wine)':40}{pool:10.0f}")
print()
print(f"one thread against vipsthumbnail: {one / vips:.2f} x its time (goal <= 1.00): "
      f"{'met' if one <= vips else 'missed'}")
goal = "goal >= 3.0 on 4+ cores" if cores >= 4 else "no goal below 4 cores"
met = "met" if one / pool >= 3.0 else "missed"
print(f"workers against one thread: {one / pool:.2f} x faster ({goal}): {met if cores >= 4 else '-'}")
PY
