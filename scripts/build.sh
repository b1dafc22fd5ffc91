#!/usr/bin/env bash
# Configures (once) and builds with Ninja into ./build (or $MIRL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
b=${MIRL_BUILD_DIR:-build}
if [ ! -f "$b/build.ninja" ]; then
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$b" --parallel "$(nproc)"
