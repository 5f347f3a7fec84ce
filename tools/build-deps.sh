#!/usr/bin/env bash
# Builds libjpeg-turbo, libpng, libdeflate and libwebp for 32-bit Windows from
# Debian's source tarballs, and gives DEPS-FOLDER the result: install/ (the
# libraries, their headers and licences, pinwall-sources.cmake naming the
# releases and libwebp's Debian revision) and src/ (libpng's and
# libjpeg-turbo's sources, whose pictures the tests read).
#
# The builds are kept outside the checkout, one folder per key, in
# PINWALL_DEPS_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/pinwall/deps), so
# that every clone on the machine shares them. The key covers what decides the
# built bytes: the upstream tarballs' checksums, the Debian packaging whose
# patches libwebp gets, the build steps below, the toolchain file and the
# versions of the compiler, assembler, CMake and mingw-w64 packages. A folder
# is built under a temporary name and renamed when complete; one lock lets one
# build at a time fetch and build.
set -euo pipefail

deps=$(realpath -m "${1:?usage: build-deps.sh DEPS-FOLDER}")
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../cmake/mingw-i686.cmake"
cache=$(realpath -m "${PINWALL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pinwall/deps}")
downloads="$cache/download"

jpeg_version=2.1.5
jpeg_tar=libjpeg-turbo_$jpeg_version.orig.tar.gz
jpeg_sum=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
png_version=1.6.39
png_tar=libpng1.6_$png_version.orig.tar.gz
png_sum=a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
deflate_version=1.14
deflate_tar=libdeflate_$deflate_version.orig.tar.gz
deflate_sum=89e7df898c37c3427b0f39aadcf733731321a278771d20fc553f92da8d4808ac
webp_version=1.2.4
webp_tar=libwebp_$webp_version.orig.tar.gz
webp_sum=7bf5a8a28cc69bcfa8cb214f2c3095703c6b73ac5fba4d5480c205331d9494df
jobs=$(nproc)

# The build steps: every function named build_* is part of the key. Each
# builds into $out (install/, src/, and work/, which is dropped at the end).

build_jpeg() {
  tar -xzf "$downloads/$jpeg_tar" -C "$out/src"
  ln -sfn "libjpeg-turbo-$jpeg_version" "$out/src/libjpeg-turbo"
  cmake -S "$out/src/libjpeg-turbo" -B "$out/work/jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/install" \
    -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DREQUIRE_SIMD=1 >/dev/null
  cmake --build "$out/work/jpeg" -j"$jobs" >/dev/null
  cmake --install "$out/work/jpeg" >/dev/null
}

build_png() {
  tar -xzf "$downloads/$png_tar" -C "$out/src"
  ln -sfn "libpng-$png_version" "$out/src/libpng"
  cmake -S "$out/src/libpng" -B "$out/work/png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/install" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/i686-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include >/dev/null
  cmake --build "$out/work/png" -j"$jobs" >/dev/null
  cmake --install "$out/work/png" >/dev/null
}

# libdeflate's own Makefile; for MinGW it names the static library libdeflatestatic.lib.
# SSE2 like the program: its match finder uses SSE2 only when compiled for it.
build_deflate() {
  local work="$out/work/deflate"
  mkdir -p "$work"
  tar -xzf "$downloads/$deflate_tar" -C "$work" --strip-components=1
  make -C "$work" -j"$jobs" CC=i686-w64-mingw32-gcc-posix AR=i686-w64-mingw32-ar \
    CFLAGS=-msse2 libdeflatestatic.lib >/dev/null
  install -d "$out/install/lib" "$out/install/include" "$out/install/share/doc/libdeflate"
  install -m644 "$work/libdeflatestatic.lib" "$out/install/lib"
  install -m644 "$work/libdeflate.h" "$out/install/include"
  install -m644 "$work/COPYING" "$out/install/share/doc/libdeflate"
}

# libwebp with the patches of Debian's packaging (among them the fix of the
# lossless decoder's Huffman table overflow, CVE-2023-4863), through its CMake
# build: the decoder and the demuxer only, no tools, no threads (a plug-in
# decodes on its caller's thread); its SIMD code is chosen at run time by CPU
# detection. WEBP_LINK_STATIC only decides how the tools would link.
build_webp() {
  local source="$out/work/webp-source" patch tool tools=()
  mkdir -p "$source"
  tar -xzf "$downloads/$webp_tar" -C "$source" --strip-components=1
  tar -xf "$downloads/$webp_packaging" -C "$source"
  webp_patches=()
  while read -r patch _; do
    case "$patch" in "" | "#"*) continue ;; esac
    patch -s -p1 -d "$source" < "$source/debian/patches/$patch"
    webp_patches+=("$patch")
  done < "$source/debian/patches/series"
  for tool in ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS; do
    tools+=("-DWEBP_BUILD_$tool=OFF")
  done
  cmake -S "$source" -B "$out/work/webp" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/install" -DBUILD_SHARED_LIBS=OFF \
    -DWEBP_USE_THREAD=OFF -DWEBP_LINK_STATIC=OFF "${tools[@]}" >/dev/null
  cmake --build "$out/work/webp" -j"$jobs" >/dev/null
  cmake --install "$out/work/webp" >/dev/null
  install -d "$out/install/share/doc/libwebp"
  install -m644 "$source/COPYING" "$source/PATENTS" "$out/install/share/doc/libwebp"
}

# What was built, for the CMake build (cmake/codecs.cmake) and the version page.
build_record() {
  cat > "$out/install/pinwall-sources.cmake" <<EOF
# Written by tools/build-deps.sh: the upstream releases built here, and the
# Debian revision whose packaging's patches libwebp carries (the others are
# built from the upstream tarballs alone).
set(PINWALL_DEPS_JPEG_VERSION "$jpeg_version")
set(PINWALL_DEPS_PNG_VERSION "$png_version")
set(PINWALL_DEPS_DEFLATE_VERSION "$deflate_version")
set(PINWALL_DEPS_WEBP_VERSION "$webp_version")
set(PINWALL_DEPS_WEBP_DEBIAN_VERSION "$webp_debian")
set(PINWALL_DEPS_WEBP_PATCHES "$(IFS=';'; echo "${webp_patches[*]}")")
EOF
}

toolchain_versions() {
  i686-w64-mingw32-gcc-posix --version | sed -n 1p
  nasm -v
  cmake --version | sed -n 1p
  dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev \
    libz-mingw-w64-dev
}

key_text() {
  local steps
  mapfile -t steps < <(compgen -A function build_)
  echo "$jpeg_tar $jpeg_sum"
  echo "$png_tar $png_sum"
  echo "$deflate_tar $deflate_sum"
  echo "$webp_tar $webp_sum"
  echo "$webp_packaging $(sha256sum < "$downloads/$webp_packaging" | cut -d' ' -f1)"
  echo "build steps $(declare -f "${steps[@]}" | sha256sum | cut -d' ' -f1)"
  echo "toolchain file $(sha256sum < "$toolchain" | cut -d' ' -f1)"
  toolchain_versions
}

mkdir -p "$downloads"
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "build-deps.sh: waiting for another dependency build in $cache" >&2
  flock 9
fi

# Debian's packaging of libwebp is part of the key: that of the newest listed
# revision whose files are here or arrive (fetch-source.sh).
fetched=$(cd "$downloads" && "$here/fetch-source.sh" --debian libwebp "$webp_tar" "$webp_sum")
read -r webp_debian webp_packaging <<<"$fetched"

key_text=$(key_text)
key=$(sha256sum <<<"$key_text" | cut -c1-16)
entry="$cache/$key"

if [ ! -d "$entry" ]; then
  # Left by a build that was stopped: no other build runs while this one holds the lock.
  rm -rf "$cache"/building.*
  out=$(mktemp -d "$cache/building.XXXXXX")
  trap 'rm -rf "$out"' EXIT
  (cd "$downloads" &&
    "$here/fetch-source.sh" libjpeg-turbo "$jpeg_tar" "$jpeg_sum" &&
    "$here/fetch-source.sh" libpng1.6 "$png_tar" "$png_sum" &&
    "$here/fetch-source.sh" libdeflate "$deflate_tar" "$deflate_sum")
  mkdir -p "$out/src" "$out/work" "$out/install"
  build_jpeg
  build_png
  build_deflate
  build_webp
  build_record
  rm -rf "$out/work"
  echo "$key_text" > "$out/key.txt"
  chmod 755 "$out"
  mv -T "$out" "$entry"
  echo "Built libjpeg-turbo $jpeg_version, libpng $png_version, libdeflate $deflate_version and" \
    "libwebp $webp_version (Debian $webp_debian) for Windows in $entry"
fi

# Copies, not links: their files get new times, so that the project's build
# relinks after a switch to another key's libraries, even an older build's.
if [ "$(cat "$deps/cache-key" 2>/dev/null)" != "$key" ] || [ ! -d "$deps/install" ] || [ ! -d "$deps/src" ]; then
  rm -f "$deps/cache-key"
  rm -rf "$deps/install" "$deps/src" "$deps/copying"
  mkdir -p "$deps/copying"
  cp -R "$entry/install" "$entry/src" "$deps/copying"
  mv "$deps/copying/install" "$deps/copying/src" "$deps"
  rmdir "$deps/copying"
  echo "$key" > "$deps/cache-key"
  echo "Dependencies for Windows in $deps from $entry"
fi
