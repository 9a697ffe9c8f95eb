#!/usr/bin/env bash
# Builds Dustrel and runs every test: a plain Release build with gcc first,
# then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets built with clang for a short, fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=$jobs

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DDUSTREL_TESTS=ON -DDUSTREL_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs" --no-tests=ignore
