#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and the Japanese
# locale Wine runs in, once.
# As root it installs what is missing; otherwise it prints the command and fails.
set -euo pipefail

packages=(
  g++ make cmake googletest locales libpng-dev libjpeg62-turbo-dev libdeflate-dev libwebp-dev webp patch
  g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev nasm
  wine wine32:i386 wine64 xvfb xauth fonts-ipafont-gothic imagemagick zip
  # Real photos made by other programs, of today's sizes: the layout editor's
  # tests (what the screen shows against the wallpaper) and benchmarks.
  mate-backgrounds
  # The help file PinWall.chm: chmcmd compiles it, chmls reads it back in its test.
  # fp-utils depends on the release's fp-utils-X.Y.Z.
  fp-utils
  # The release packages: NSIS builds the installer, unzip reads the zip back in its test.
  nsis unzip
)
# The fuzz build (tools/fuzz.sh, --fuzz) needs Clang with libFuzzer and the
# native libraries only; libclang-rt-dev holds libFuzzer of the release's
# default Clang, the one the clang package brings.
fuzz_only=false
if [ "${1:-}" = --fuzz ]; then
  fuzz_only=true
  packages=(clang libclang-rt-dev make cmake googletest libpng-dev libjpeg62-turbo-dev libdeflate-dev libwebp-dev)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Wine takes code page 932 from the locale's name, but can only give files
# Japanese names when the locale really exists.
japanese_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'
}

make_japanese_locale() {
  japanese_locale && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The ja_JP.UTF-8 locale is missing. Run as root:  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8" >&2
    exit 1
  fi
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  $fuzz_only || make_japanese_locale
  exit 0
fi

command="dpkg --add-architecture i386 && apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  $command" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
dpkg --add-architecture i386
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
$fuzz_only || make_japanese_locale
