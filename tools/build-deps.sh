#!/usr/bin/env bash
# Builds libjpeg-turbo, libpng, libdeflate and libwebp for 32-bit Windows from
# Debian's source tarballs, once, into DEPS/install. The first two tarballs' test
# pictures stay in DEPS/src for the tests. libdeflate and libwebp have stamps of
# their own, so that a folder built before they were added only gains them.
# libwebp gets the patches of the newest Debian revision of its release that
# the archive serves; DEPS/install/pinwall-sources.cmake names it.
set -euo pipefail

deps=$(realpath -m "${1:?usage: build-deps.sh DEPS-FOLDER}")
here=$(cd "$(dirname "$0")" && pwd)
toolchain="$here/../cmake/mingw-i686.cmake"

jpeg_tar=libjpeg-turbo_2.1.5.orig.tar.gz
jpeg_sum=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
png_tar=libpng1.6_1.6.39.orig.tar.gz
png_sum=a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
deflate_tar=libdeflate_1.14.orig.tar.gz
deflate_sum=89e7df898c37c3427b0f39aadcf733731321a278771d20fc553f92da8d4808ac
webp_tar=libwebp_1.2.4.orig.tar.gz
webp_sum=7bf5a8a28cc69bcfa8cb214f2c3095703c6b73ac5fba4d5480c205331d9494df
jobs=$(nproc)

# Debian's packaging of libwebp: that of the newest listed revision whose files
# are here or arrive (fetch-source.sh).
mkdir -p "$deps/download"
fetched=$(cd "$deps/download" && "$here/fetch-source.sh" --debian libwebp "$webp_tar" "$webp_sum")
read -r webp_debian webp_packaging <<<"$fetched"

stamp="$deps/install/.built-$jpeg_sum-$png_sum"
deflate_stamp="$deps/install/.built-deflate-$deflate_sum"
webp_stamp="$deps/install/.built-webp-$webp_sum-$(sha256sum < "$deps/download/$webp_packaging" | cut -d' ' -f1)"
# The tests need the tarballs' pictures as well as the libraries.
pictures_present() {
  [ -d "$deps/src/libpng/contrib/pngsuite" ] && [ -d "$deps/src/libjpeg-turbo/testimages" ]
}

build_jpeg_and_png() {
  mkdir -p "$deps/download" "$deps/src"
  cd "$deps/download"

  "$here/fetch-source.sh" libjpeg-turbo "$jpeg_tar" "$jpeg_sum"
  "$here/fetch-source.sh" libpng1.6 "$png_tar" "$png_sum"

  rm -rf "$deps/src" "$deps/work" "$deps/install"
  mkdir -p "$deps/src" "$deps/work"
  tar -xzf "$jpeg_tar" -C "$deps/src"
  tar -xzf "$png_tar" -C "$deps/src"
  ln -sfn libjpeg-turbo-2.1.5 "$deps/src/libjpeg-turbo"
  ln -sfn libpng-1.6.39 "$deps/src/libpng"

  cmake -S "$deps/src/libjpeg-turbo" -B "$deps/work/jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/install" \
    -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DREQUIRE_SIMD=1 >/dev/null
  cmake --build "$deps/work/jpeg" -j"$jobs" >/dev/null
  cmake --install "$deps/work/jpeg" >/dev/null

  cmake -S "$deps/src/libpng" -B "$deps/work/png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/install" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/i686-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/i686-w64-mingw32/include >/dev/null
  cmake --build "$deps/work/png" -j"$jobs" >/dev/null
  cmake --install "$deps/work/png" >/dev/null

  touch "$stamp"
  echo "Built libjpeg-turbo 2.1.5 and libpng 1.6.39 for Windows in $deps/install"
}

# libdeflate's own Makefile; for MinGW it names the static library libdeflatestatic.lib.
# SSE2 like the program: its match finder uses SSE2 only when compiled for it.
build_deflate() {
  mkdir -p "$deps/download" "$deps/work"
  (cd "$deps/download" && "$here/fetch-source.sh" libdeflate "$deflate_tar" "$deflate_sum")
  rm -rf "$deps/work/deflate"
  mkdir -p "$deps/work/deflate"
  tar -xzf "$deps/download/$deflate_tar" -C "$deps/work/deflate" --strip-components=1
  make -C "$deps/work/deflate" -j"$jobs" CC=i686-w64-mingw32-gcc-posix AR=i686-w64-mingw32-ar \
    CFLAGS=-msse2 libdeflatestatic.lib >/dev/null
  install -d "$deps/install/lib" "$deps/install/include"
  install -m644 "$deps/work/deflate/libdeflatestatic.lib" "$deps/install/lib"
  install -m644 "$deps/work/deflate/libdeflate.h" "$deps/install/include"
  touch "$deflate_stamp"
  echo "Built libdeflate 1.14 for Windows in $deps/install"
}

# libwebp with the patches of Debian's packaging (among them the fix of the
# lossless decoder's Huffman table overflow, CVE-2023-4863), through its CMake
# build: the decoder and the demuxer only, no tools, no threads (a plug-in
# decodes on its caller's thread); its SIMD code is chosen at run time by CPU
# detection. WEBP_LINK_STATIC only decides how the tools would link.
build_webp() {
  mkdir -p "$deps/work"
  local source="$deps/work/webp-source"
  rm -rf "$source" "$deps/work/webp"
  mkdir -p "$source"
  tar -xzf "$deps/download/$webp_tar" -C "$source" --strip-components=1
  tar -xf "$deps/download/$webp_packaging" -C "$source"
  local patch patches=()
  while read -r patch _; do
    case "$patch" in "" | "#"*) continue ;; esac
    patch -s -p1 -d "$source" < "$source/debian/patches/$patch"
    patches+=("$patch")
  done < "$source/debian/patches/series"
  local tools=()
  for tool in ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS; do
    tools+=("-DWEBP_BUILD_$tool=OFF")
  done
  cmake -S "$source" -B "$deps/work/webp" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/install" -DBUILD_SHARED_LIBS=OFF \
    -DWEBP_USE_THREAD=OFF -DWEBP_LINK_STATIC=OFF "${tools[@]}" >/dev/null
  cmake --build "$deps/work/webp" -j"$jobs" >/dev/null
  cmake --install "$deps/work/webp" >/dev/null
  # What was built, for the CMake build (cmake/codecs.cmake) and the version page.
  cat > "$deps/install/pinwall-sources.cmake" <<EOF
# Written by tools/build-deps.sh: the upstream releases built here, and the
# Debian revision whose packaging's patches libwebp carries (the others are
# built from the upstream tarballs alone).
set(PINWALL_DEPS_JPEG_VERSION "2.1.5")
set(PINWALL_DEPS_PNG_VERSION "1.6.39")
set(PINWALL_DEPS_DEFLATE_VERSION "1.14")
set(PINWALL_DEPS_WEBP_VERSION "1.2.4")
set(PINWALL_DEPS_WEBP_DEBIAN_VERSION "$webp_debian")
set(PINWALL_DEPS_WEBP_PATCHES "$(IFS=';'; echo "${patches[*]}")")
EOF
  touch "$webp_stamp"
  echo "Built libwebp 1.2.4 (Debian $webp_debian) for Windows in $deps/install"
}

# Building libjpeg-turbo and libpng starts the install folder afresh, libdeflate and libwebp included.
[ -f "$stamp" ] && pictures_present || build_jpeg_and_png
[ -f "$deflate_stamp" ] || build_deflate
[ -f "$webp_stamp" ] || build_webp
