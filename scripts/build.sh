#!/usr/bin/env bash
# Configures (once) and builds with Ninja into ./build (or $MIRL_BUILD_DIR).
# Uses ccache when it is installed (several checkouts then share objects).
set -euo pipefail
cd "$(dirname "$0")/.."
b=${MIRL_BUILD_DIR:-build}
if [ ! -f "$b/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$(pwd)")} CCACHE_NOHASHDIR=1
  fi
  cmake -S . -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$(pwd)")} CCACHE_NOHASHDIR=1 \
         CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
fi
# MIRL_BUILD_TARGET builds one target (and what it needs) instead of all.
cmake --build "$b" --parallel "$(nproc)" ${MIRL_BUILD_TARGET:+--target "$MIRL_BUILD_TARGET"}
