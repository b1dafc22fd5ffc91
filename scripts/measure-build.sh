#!/usr/bin/env bash
# measure-build.sh [REPO [REV]]: times a clean ./test of a fresh clone on two
# cores (MIRL_MEASURE_CORES, default 0,1) and prints where the time went:
# wall time per phase, CPU time, compile/link job-seconds per kind and per
# target (from .ninja_log), and the slowest tests on each engine.
# REPO defaults to this checkout, REV to its HEAD. The clone is kept under
# /tmp/mirl-measure.* for a closer look (build/.ninja_log, test.log).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
repo=${1:-$here}
rev=${2:-$(git -C "$here" rev-parse HEAD)}
cores=${MIRL_MEASURE_CORES:-0,1}
dir=$(mktemp -d /tmp/mirl-measure.XXXXXX)
git clone -q "$repo" "$dir/src"
git -C "$dir/src" checkout -q "$rev"
echo "clone of $(git -C "$dir/src" log -1 --format='%h %s') in $dir/src, cores $cores"
cd "$dir/src"
unset MIRL_BUILD_DIR
set +e
t0=$EPOCHREALTIME
# Each output line is stamped as it arrives (the stamping itself is not
# pinned to the measured cores).
/usr/bin/time -f '%U %S %e' -o "$dir/time" taskset -c "$cores" ./test 2>&1 |
  while IFS= read -r l; do printf '%s %s\n' "$EPOCHREALTIME" "$l"; done >"$dir/test.log"
rc=${PIPESTATUS[0]}
set -e
echo "./test exit status $rc"
/usr/bin/python3 "$here/scripts/measure-build-report.py" "$t0" "$dir/test.log" "$dir/time" \
  "$dir/src/build/.ninja_log"
exit "$rc"
