#!/usr/bin/env bash
# A report benchmark at two history sizes, the second run printing beside each
# step its time over the first's ("growth"):
#   bench/growth.sh bench_financebooks "--bookings 100000" "--bookings 1000000"
#   bench/growth.sh bench_lists "--products 10000 --documents 10000 --movements 100000" \
#                               "--products 1000000 --documents 1000000 --movements 10000000"
# GROWTH_DIR (default /tmp/mirl-growth) keeps the stores of both sizes, SQLite
# files and PostgreSQL clusters, for the next run; delete it when done. The
# big run also keeps its figures (big.tsv beside small.tsv: engine, step,
# ours, bare statement, one indexed page).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$1 small=$2 big=$3
dir=${GROWTH_DIR:-/tmp/mirl-growth}/$prog
mkdir -p "$dir/small" "$dir/big"
# GROWTH_RUN=small or big runs that size alone (a big store may be made
# beforehand with --store-only while the small run goes).
if [ "${GROWTH_RUN:-small}" != big ]; then
  rm -f "$dir/small.tsv"
  # shellcheck disable=SC2086 # the sizes are separate arguments
  MIRL_BENCH_PGDIR=$dir/small-pg bench/run.sh "$prog" --folder "$dir/small" $small --results "$dir/small.tsv"
fi
if [ "${GROWTH_RUN:-big}" != small ]; then
  rm -f "$dir/big.tsv"
  # shellcheck disable=SC2086
  MIRL_BENCH_PGDIR=$dir/big-pg bench/run.sh "$prog" --folder "$dir/big" $big --growth-from "$dir/small.tsv" --results "$dir/big.tsv"
fi
