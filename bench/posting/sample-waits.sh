#!/usr/bin/env bash
# Samples what the server's client connections wait on, from a side
# connection, every INTERVAL seconds (default 0.003) until killed, and at the
# end prints, per group of connections (those opened at the same moment,
# such as the four of `--only parallel`), how often a connection was seen in
# each state and wait, with its statement's first characters and the table
# whose row lock it waits for (a row lock wait names its relation through
# the tuple lock the waiter holds or waits for), and the lock it waits for
# (kind and relation: "transactionid", "advisory", "relation:dian.change_log").
#   bench/posting/sample-waits.sh HOST PORT USER [INTERVAL] > table
# Run it beside `bench_posting --only parallel` on the same server.
set -euo pipefail
host=$1 port=$2 user=$3 interval=${4:-0.003}
# MIRL_WAITS_RAW=FILE keeps the samples themselves there.
raw=${MIRL_WAITS_RAW:-$(mktemp)} script=$(mktemp)
trap '[ -n "${MIRL_WAITS_RAW:-}" ] || rm -f "$raw"; rm -f "$script"' EXIT
query="SELECT a.pid, a.backend_start, a.state, coalesce(a.wait_event_type, '-') AS wtype, coalesce(a.wait_event, '-') AS wevent,
  coalesce((SELECT string_agg(DISTINCT l.relation::regclass::text, '+') FROM pg_locks l
            WHERE l.pid = a.pid AND l.locktype = 'tuple'), '-') AS rel,
  coalesce((SELECT string_agg(DISTINCT l.locktype || coalesce(':' || l.relation::regclass::text, ''), '+') FROM pg_locks l
            WHERE l.pid = a.pid AND NOT l.granted), '-') AS waited,
  regexp_replace(left(a.query, 48), '\s+', ' ', 'g') AS q
FROM pg_stat_activity a
WHERE a.backend_type = 'client backend' AND a.pid <> pg_backend_pid() AND a.state <> 'idle'"
# One psql session samples with \\watch, so a sample costs no connection.
printf '%s \\watch %s\n' "$query" "$interval" >"$script"
psql -X -q -A -t -F '|' -h "$host" -p "$port" -U "$user" -f "$script" postgres >"$raw" 2>/dev/null &
sampler=$!
stop() { kill "$sampler" 2>/dev/null || true; }
trap 'stop' INT TERM
wait "$sampler" || true
python3 - "$raw" <<'PY'
import collections, re, sys
rows = [l.rstrip('\n').split('|', 7) for l in open(sys.argv[1]) if l.count('|') >= 7]
# Connections opened within a second of each other form one group.
starts = sorted({r[1] for r in rows})
group, last, n = {}, None, 0
for st in starts:
    key = st[:19]
    if last is None or key != last:
        n += 1
        last = key
    group[st] = n
# A prepared statement's name and its numbers say nothing of what it is.
def shape(q):
    return re.sub(r'\d+', 'N', re.sub(r'qpsqlpstmt_\w+', 'stmt', q))[:40]
byWait = collections.defaultdict(collections.Counter)
byStatement = collections.defaultdict(collections.Counter)
pids = collections.defaultdict(set)
for pid, st, state, wtype, wevent, rel, waited, q in rows:
    byWait[group[st]][(state, wtype + ':' + wevent, rel, waited)] += 1
    byStatement[group[st]][(wtype + ':' + wevent, shape(q))] += 1
    pids[group[st]].add(pid)
for g in sorted(byWait):
    total = sum(byWait[g].values())
    print(f'group {g}: {len(pids[g])} connection(s), {total} samples of a busy connection')
    for (state, wait, rel, waited), k in byWait[g].most_common(12):
        print(f'{k:7d} {100.0 * k / total:5.1f}%  {state:20s} {wait:28s} {rel:20s} {waited}')
    print('  by statement:')
    for (wait, q), k in byStatement[g].most_common(12):
        print(f'{k:7d} {100.0 * k / total:5.1f}%  {wait:28s} {q}')
PY
