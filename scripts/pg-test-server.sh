#!/usr/bin/env bash
# start DIR | stop DIR: a private PostgreSQL cluster for the test suite, on a
# free loopback port, owned by an unprivileged user. `start` prints
# "PORT USER" on its last line.
set -euo pipefail
cmd=$1 dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  user=$([ "$(id -u)" -eq 0 ] && echo postgres || id -un)
  # A kept cluster (bench/run.sh with MIRL_BENCH_PGDIR) starts as it is.
  [ -f "$dir/data/PG_VERSION" ] || as_owner "$bin/initdb" -D "$dir/data" -U "$user" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  port=""
  for p in $(seq 55432 55632); do
    (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null || { port=$p; break; }
  done
  [ -n "$port" ] || { echo "no free port" >&2; exit 1; }
  # Tests trade durability for speed; benchmarks (MIRL_PG_DURABLE=1) keep it.
  fast="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${MIRL_PG_DURABLE:-0}" = 1 ] && fast=""
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $fast -c max_connections=300 -c max_prepared_transactions=20" start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  echo "$port $user"
  ;;
stop)
  [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  ;;
esac
