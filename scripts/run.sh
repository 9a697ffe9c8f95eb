#!/usr/bin/env bash
# Builds Dustrel (Release) and starts it; the arguments go to the program
# ("-a" sweeps unattended, "-h" opens the help, "-u" uninstalls).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the program: its tests and benchmarks need packages this does not install.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DDUSTREL_TESTS=OFF -DDUSTREL_BENCH=OFF
cmake --build build -j "$(nproc)" --target Dustrel
exec build/bin/Dustrel "$@"
