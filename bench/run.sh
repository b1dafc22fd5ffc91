#!/usr/bin/env bash
# Builds (that target only) and runs one benchmark program on SQLite and on a private PostgreSQL
# server:  bench/run.sh bench_dataaccess [extra args]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
prog=$1; shift
MIRL_BUILD_TARGET=$prog scripts/build.sh >/dev/null
bin=$(find "${MIRL_BUILD_DIR:-build}/bench" -type f -name "$prog" -perm -u+x | head -n 1)
[ -n "$bin" ] || { echo "no benchmark named $prog" >&2; exit 1; }
"$bin" --engine sqlite "$@"
# MIRL_BENCH_PGDIR keeps the server's files, and so a generated store, for
# the next run; otherwise they go with the run.
keep=${MIRL_BENCH_PGDIR:-}
pgdir=${keep:-$(mktemp -d /tmp/mirl-bench-pg.XXXXXX)}
mkdir -p "$pgdir"
chmod 755 "$pgdir"
trap '"$root/scripts/pg-test-server.sh" stop "$pgdir/c"; [ -n "$keep" ] || rm -rf "$pgdir"' EXIT
read -r port user < <(MIRL_PG_DURABLE=1 scripts/pg-test-server.sh start "$pgdir/c" | tail -n 1)
MIRL_TEST_PGHOST=127.0.0.1 MIRL_TEST_PGPORT=$port MIRL_TEST_PGUSER=$user "$bin" --engine postgres "$@"
