#!/usr/bin/env bash
# Configures (once) and builds with Ninja into ./build (or $MIRL_BUILD_DIR).
# No compiler cache: through one, the compiler never sees the precompiled
# Qt headers and a clean build takes longer.
set -euo pipefail
cd "$(dirname "$0")/.."
b=${MIRL_BUILD_DIR:-build}
if [ ! -f "$b/build.ninja" ]; then
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# MIRL_BUILD_TARGET builds one target (and what it needs) instead of all;
# MIRL_JOBS caps the parallel jobs when several builds share the machine.
cmake --build "$b" --parallel "${MIRL_JOBS:-$(nproc)}" ${MIRL_BUILD_TARGET:+--target "$MIRL_BUILD_TARGET"}
