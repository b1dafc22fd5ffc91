#!/usr/bin/env bash
# Configures (once) and builds with Ninja into ./build (or $MIRL_BUILD_DIR).
# No compiler cache: through one, the compiler never sees the precompiled
# Qt headers and a clean build takes longer.
set -euo pipefail
cd "$(dirname "$0")/.."
b=${MIRL_BUILD_DIR:-build}
# MIRL_CMAKE_ARGS: cache settings ("-DNAME=VALUE ...") the caller needs, such
# as ./test's warnings as errors; a build folder made before without one of
# them is configured again with them.
read -r -a settings <<<"${MIRL_CMAKE_ARGS:-}"
if [ ! -f "$b/build.ninja" ]; then
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
else
  for s in "${settings[@]}"; do
    name=${s#-D}
    value=${name#*=}
    name=${name%%=*}
    if ! grep -q "^${name}:[A-Z]*=${value}\$" "$b/CMakeCache.txt"; then
      cmake "$b" "${settings[@]}"
      break
    fi
  done
fi
# MIRL_BUILD_TARGET builds one target (and what it needs) instead of all;
# MIRL_JOBS caps the parallel jobs when several builds share the machine.
cmake --build "$b" --parallel "${MIRL_JOBS:-$(nproc)}" ${MIRL_BUILD_TARGET:+--target "$MIRL_BUILD_TARGET"}
