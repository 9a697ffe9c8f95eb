#!/usr/bin/env bash
# Builds Dustrel (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
cmake --build build -j "$(nproc)" --target Dustrel 2>/dev/null || {
  echo "The Dustrel program is not built yet: this version holds its libraries and tests only." >&2
  exit 1
}
exec build/bin/Dustrel "$@"
