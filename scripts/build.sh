#!/usr/bin/env bash
# Configures and builds one tree: `build.sh native` (g++, for the portable
# code and its tests), `build.sh windows` (mingw-w64, the program itself
# and the Windows-side tests), `build.sh sanitize` (the native tree under
# AddressSanitizer and UndefinedBehaviorSanitizer), `build.sh fuzz` (clang,
# the libFuzzer targets of the portable code; scripts/fuzz.sh runs them) or
# `build.sh benchmark` (g++, optimised as the program is, for the benchmarks
# of the portable code alone).
set -euo pipefail
cd "$(dirname "$0")/.."

# The Debug trees and the fuzz tree keep line tables (-g1), which is all a
# sanitizer's or a crash's stack needs, and build a tenth faster than with full
# debug information; for a debugger's view of variables, configure with -g.
case "${1:-}" in
  native)
    cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
    ;;
  sanitize)
    cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DTINTFRAME_SANITIZE=ON
    ;;
  fuzz)
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
      -DCMAKE_CXX_COMPILER=clang++ -DTINTFRAME_FUZZ=ON -DBUILD_TESTING=OFF
    ;;
  windows)
    # The program here is built as it is shipped, so the tests run the very
    # bytes of the release, and the package check takes it as one of its two
    # builds of the commit.
    cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTINTFRAME_RELEASE=ON
    ;;
  benchmark)
    cmake -S . -B build/benchmark -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DTINTFRAME_BENCHMARK=ON
    ;;
  *)
    echo "usage: $0 native|windows|sanitize|fuzz|benchmark" >&2
    exit 2
    ;;
esac
cmake --build "build/$1"
