#!/usr/bin/env python3
"""The figures of a bench/limits.sh run: documents a second (median of the
rounds) of the limit script, the posting engine and the screen's confirm,
each of ours over the limit script of the same round (median and range),
and 4 connections over 1 for each writer, round by round.

    summary.py RUN.tsv     (rows: round engine kind writer connections documents seconds)
"""
import statistics
import sys
from collections import defaultdict

KINDS = ["receipt", "sale", "counter", "payment"]
NAMES = {"receipt": "receipt (10 lines)", "sale": "sale (10 lines)", "counter": "counter sale (5 lines)", "payment": "payment (3 lines)"}


def span(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}–{max(values):.2f})" if values else "—"


def main():
    rate = defaultdict(dict)  # (engine, kind, writer, connections) -> {round: docs/s}
    loads = []
    for line in open(sys.argv[1], encoding="utf-8"):
        if line.startswith("#"):
            if line.startswith("# round") and " load " in line:
                loads.append(line.split(" load ")[1].split()[0])
            continue
        r, engine, kind, writer, conns, docs, seconds = line.split("\t")
        rate[(engine, kind, writer, int(conns))][int(r)] = int(docs) / float(seconds)

    def rates(*key):
        return rate.get(key, {})

    def med(*key):
        v = list(rates(*key).values())
        return f"{statistics.median(v):.1f}" if v else "—"

    def over(a, b):
        """a over b, round by round."""
        ra, rb = rates(*a), rates(*b)
        return [ra[r] / rb[r] for r in sorted(ra) if r in rb]

    engines = [e for e in ("sqlite", "postgres") if any(k[0] == e for k in rate)]
    print(f"\nloads at the rounds' start: {', '.join(loads)}")
    print("\ndocuments a second, median of the rounds; ours / limit script of the same round, median (range)\n")
    print("| engine | kind | connections | limit script | engine | engine / limit | screen confirm | screen / limit |")
    print("|---|---|---:|---:|---:|---|---:|---|")
    for e in engines:
        for k in KINDS:
            for c in (1, 4):
                if not rates(e, k, "limit", c):
                    continue
                print(f"| {e} | {NAMES[k]} | {c} | {med(e, k, 'limit', c)} | {med(e, k, 'engine', c)} | "
                      f"{span(over((e, k, 'engine', c), (e, k, 'limit', c)))} | {med(e, k, 'screen', c)} | "
                      f"{span(over((e, k, 'screen', c), (e, k, 'limit', c)))} |")
    print("\n4 connections / 1 connection, round by round: median (range)\n")
    print("| engine | kind | limit script | engine | screen confirm |")
    print("|---|---|---|---|---|")
    for e in engines:
        for k in KINDS:
            if not rates(e, k, "limit", 1):
                continue
            cells = [span(over((e, k, w, 4), (e, k, w, 1))) for w in ("limit", "engine", "screen")]
            print(f"| {e} | {NAMES[k]} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
