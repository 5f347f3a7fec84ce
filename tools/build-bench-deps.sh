#!/usr/bin/env bash
# Builds Google Benchmark for 32-bit Windows from Debian's source tarball, once,
# into DEPS/bench-install, for the benchmarks run under Wine.
set -euo pipefail
deps=$(realpath -m "${1:?usage: build-bench-deps.sh DEPS-FOLDER}")
here=$(cd "$(dirname "$0")" && pwd)

tarball=benchmark_1.7.1.orig.tar.gz
sum=6430e4092653380d9dc4ccb45a1e2dc9259d581f4866dc0759713126056bc1d7
install="$deps/bench-install"
stamp="$install/.built-$sum"
[ -f "$stamp" ] && exit 0

mkdir -p "$deps/download" "$deps/work"
cd "$deps/download"
"$here/fetch-source.sh" benchmark "$tarball" "$sum"

rm -rf "$deps/work/benchmark" "$deps/work/benchmark-src" "$install"
mkdir -p "$deps/work/benchmark-src"
tar -xzf "$tarball" -C "$deps/work/benchmark-src" --strip-components=1
cmake -S "$deps/work/benchmark-src" -B "$deps/work/benchmark" -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install" -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF >/dev/null
cmake --build "$deps/work/benchmark" -j"$(nproc)" >/dev/null
cmake --install "$deps/work/benchmark" >/dev/null
touch "$stamp"
