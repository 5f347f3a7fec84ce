#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# As root it installs what is missing; otherwise it prints the command and fails.
set -euo pipefail

packages=(
  g++ make cmake googletest
  g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev nasm
  wine wine32:i386 wine64 xvfb xauth fonts-ipafont-gothic imagemagick
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
