#!/usr/bin/env bash
# Our postings against the limit scripts (bench/limits/): five interleaved
# rounds of, for each kind (receipt, sale, counter sale, payment) on 1 and
# on 4 connections, the plain SQL of the kind's rows (pgbench on
# PostgreSQL, bench/limits/sqlite_limits.py on SQLite), the posting engine
# and the screen's confirm (bench_posting --only limits); then the medians
# and the ratios, with the machine's load at each round.
#   bench/limits.sh [--rounds N] [--posts N] [--kinds receipt,sale,counter,payment] [--engines sqlite,postgres]
# LIMITS_DIR (default /tmp/mirl-limits) keeps the two generated stores for
# the next run (LIMITS_SIZES, default 100,000 products, 100,000 journal rows,
# 1,000,000 movements); each run's figures go to LIMITS_DIR/run-*.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=5 posts=80 kinds=receipt,sale,counter,payment engines=sqlite,postgres
while [ $# -gt 0 ]; do
  case "$1" in
  --rounds) rounds=$2; shift 2 ;;
  --posts) posts=$2; shift 2 ;;
  --kinds) kinds=$2; shift 2 ;;
  --engines) engines=$2; shift 2 ;;
  *) echo "unknown option $1" >&2; exit 1 ;;
  esac
done
dir=${LIMITS_DIR:-/tmp/mirl-limits}
# shellcheck disable=SC2206 # the sizes are separate arguments
sizes=(${LIMITS_SIZES:---products 100000 --history 100000 --movements 1000000})
mkdir -p "$dir/sqlite" "$dir/pg"
chmod 755 "$dir/pg"
# LIMITS_BIN: a bench_posting built elsewhere (an earlier commit's, for
# before-and-after turns); else this tree's, built first.
if [ -n "${LIMITS_BIN:-}" ]; then
  bin=$LIMITS_BIN
else
  MIRL_BUILD_TARGET=bench_posting scripts/build.sh >/dev/null
  bin=$(find "${MIRL_BUILD_DIR:-build}/bench" -type f -name bench_posting -perm -u+x | head -n 1)
fi
out=$dir/run-$(date -u +%Y%m%d-%H%M%S).tsv
has() { case ",$1," in *",$2,"*) return 0 ;; esac; return 1; }
record() { printf '%s\n' "$*" | tee -a "$out" >/dev/null; }

pg=0
if has "$engines" postgres; then
  trap '"$root/scripts/pg-test-server.sh" stop "$dir/pg/c"' EXIT
  read -r port user < <(MIRL_PG_DURABLE=1 scripts/pg-test-server.sh start "$dir/pg/c" | tail -n 1)
  export MIRL_TEST_PGHOST=127.0.0.1 MIRL_TEST_PGPORT=$port MIRL_TEST_PGUSER=$user
  pg=1
fi
ours() { # engine round: one round of the engine and the screens, or the store made when round is 0
  local folder=()
  [ "$1" = sqlite ] && folder=(--folder "$dir/sqlite")
  if [ "$2" = 0 ]; then
    "$bin" --engine "$1" "${folder[@]}" "${sizes[@]}" --only none >/dev/null
  else
    "$bin" --engine "$1" "${folder[@]}" "${sizes[@]}" --posts "$posts" --kinds "$kinds" --only limits --round "$2" \
      | awk -F'\t' -v r="$2" '$1 == "limits" { print r "\t" $2 "\t" $3 "\t" $4 "\t" $5 "\t" $6 "\t" $7 }' >>"$out"
  fi
}
for e in sqlite postgres; do has "$engines" $e && { [ $e = sqlite ] || [ $pg = 1 ]; } && ours $e 0; done

# What the pgbench scripts need of the store: ids, and that the four tills'
# partners and handlers are numbered in a row (client i uses the first + i).
pgvars=()
if [ $pg = 1 ]; then
  q() { psql -h 127.0.0.1 -p "$port" -U "$user" -d postgres -Atc "$1"; }
  ids() { q "SELECT string_agg($1::text, ',' ORDER BY $1) FROM dian.$2 WHERE $3 IN ('${4}1','${4}2','${4}3','${4}4') AND userid=1"; }
  sup=$(ids dwid danwei danwei 供货商) cus=$(ids dwid danwei danwei 客户) emp=$(ids ygid yuangong ming 员工)
  for list in "$sup" "$cus" "$emp"; do
    IFS=, read -r a b c d <<<"$list"
    [ "$b" = $((a + 1)) ] && [ "$c" = $((a + 2)) ] && [ "$d" = $((a + 3)) ] || { echo "tills not numbered in a row: $list" >&2; exit 1; }
  done
  IFS='|' read -r spid0 products wh ck did fsid < <(q "SELECT (SELECT min(spid) FROM dian.shangpin WHERE userid=1),
    (SELECT count(*) FROM dian.shangpin WHERE userid=1), (SELECT count(*) FROM dian.cangku WHERE userid=1),
    (SELECT ckid FROM dian.cangku WHERE cangku='总仓' AND userid=1), (SELECT did FROM dian.dian WHERE ming='总店' AND userid=1),
    (SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款' AND userid=1)")
  for k in ${kinds//,/ }; do
    python3 bench/limits/pgbench_script.py "bench/limits/$k.sql" "$(date +%-m)" >"$dir/$k.sql"
  done
  pgvars=(-D spid0="$spid0" -D wh="$wh" -D held=$((products / wh)) -D ck="$ck" -D did="$did" -D fsid="$fsid"
    -D sup1="${sup%%,*}" -D cus1="${cus%%,*}" -D emp1="${emp%%,*}" -D yue="$(date +%Y%m)" -D ri="$(date +%Y%m%d)" -D year="$(date +%Y)")
fi
limit() { # engine kind connections round
  local seconds docs=$(( posts / $3 * $3 ))
  if [ "$1" = sqlite ]; then
    read -r docs seconds < <(python3 bench/limits/sqlite_limits.py "$dir/sqlite/server" "$2" "$3" "$posts" "$4")
  else
    # tps without the connections' opening; the documents over it are the seconds.
    tps=$(pgbench -h 127.0.0.1 -p "$port" -U "$user" -n -M prepared -f "$dir/$2.sql" -c "$3" -j "$3" -t $((posts / $3)) \
      -D clients="$3" "${pgvars[@]}" postgres 2>&1 | tee "$dir/pgbench.log" | awk '/^tps = / { print $3 }')
    [ -n "$tps" ] || { cat "$dir/pgbench.log" >&2; exit 1; }
    seconds=$(awk -v d="$docs" -v t="$tps" 'BEGIN { printf "%.6f", d / t }')
  fi
  printf '%s\t%s\t%s\tlimit\t%s\t%s\t%s\n' "$4" "$1" "$2" "$3" "$docs" "$seconds" >>"$out"
}

echo "# bench/limits.sh --rounds $rounds --posts $posts --kinds $kinds --engines $engines ($(git rev-parse --short HEAD 2>/dev/null || echo '?'))"
for r in $(seq 1 "$rounds"); do
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  record "# round $r $(date -u +%H:%M:%S) load $load"
  echo "round $r, load $load" >&2
  for e in sqlite postgres; do
    { has "$engines" $e && { [ $e = sqlite ] || [ $pg = 1 ]; }; } || continue
    ours $e "$r"
    for k in ${kinds//,/ }; do
      for c in 1 4; do limit $e "$k" $c "$r"; done
    done
  done
done
echo "# load at the end: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out"
python3 bench/limits/summary.py "$out"
