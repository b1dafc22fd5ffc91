#!/usr/bin/env python3
"""How long each posting holds the kind's counter row, from a server log
written with log_min_duration_statement=0 and log_line_prefix='%m [%p] ':
per connection, from the end of the statement that moved the counter
(UPDATE dian.bianhao) to the end of its COMMIT. Prints per connection, in
the order they first appear, the median and quartiles in ms and, beside
them, the whole unit (BEGIN end to COMMIT end).
    bench/posting/counter-hold.py server.log"""
import re, statistics, sys
from datetime import datetime

line = re.compile(r'^(\S+ \S+) \S+ \[(\d+)\] LOG:  duration: ([\d.]+) ms  statement: (.*)$')
prepared = {}          # (pid, name) -> statement text
began, took = {}, {}   # pid -> time
holds, units = {}, {}  # pid -> ms each
for raw in open(sys.argv[1], encoding='utf-8', errors='replace'):
    m = line.match(raw)
    if not m:
        continue
    end = datetime.strptime(m.group(1), '%Y-%m-%d %H:%M:%S.%f')
    pid, ms, text = m.group(2), float(m.group(3)), m.group(4)
    p = re.match(r'PREPARE (\w+) AS (.*)', text)
    if p:
        prepared[(pid, p.group(1))] = p.group(2)
        continue
    e = re.match(r'EXECUTE (\w+)', text)
    if e:
        text = prepared.get((pid, e.group(1)), text)
    if text.startswith('BEGIN'):
        began[pid] = end
    elif text.startswith('UPDATE dian.bianhao') and pid not in took:
        took[pid] = end
    elif text.startswith('COMMIT') or text.startswith('ROLLBACK'):
        if pid in took:
            holds.setdefault(pid, []).append((end - took.pop(pid)).total_seconds() * 1000)
        if pid in began:
            units.setdefault(pid, []).append((end - began.pop(pid)).total_seconds() * 1000)

def quartiles(v):
    if len(v) < 2:
        return f'{v[0]:6.2f} ms, 1 unit'
    q = statistics.quantiles(v, n=4)
    return f'median {statistics.median(v):6.2f} ms ({q[0]:.2f}-{q[2]:.2f}), {len(v):4d} units'
for pid in units:
    hold = quartiles(holds[pid]) if pid in holds else '-'
    print(f'connection {pid}: counter held {hold};  unit {quartiles(units[pid])}')
