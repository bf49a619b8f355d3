#!/usr/bin/env bash
# Configures and builds one tree: `build.sh native` (g++, for the portable
# code and its tests), `build.sh windows` (mingw-w64, the program itself
# and the Windows-side tests) or `build.sh benchmark` (g++, optimised as the
# program is, for the benchmarks of the portable code alone).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  native)
    cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug
    ;;
  windows)
    cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
    ;;
  benchmark)
    cmake -S . -B build/benchmark -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DTINTFRAME_BENCHMARK=ON
    ;;
  *)
    echo "usage: $0 native|windows|benchmark" >&2
    exit 2
    ;;
esac
cmake --build "build/$1"
