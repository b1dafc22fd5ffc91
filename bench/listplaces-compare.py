#!/usr/bin/env python3
"""Sets two or three results files of bench_listplaces (--results) side by
side: for each engine, step and figure, each file's figure (ms) and its
ratio to its own basis, * where beyond its bound, and the last file's
figure over the first's.

    bench/listplaces-compare.py OLD.tsv NOW.tsv [NEW.tsv] [--only TEXT] [--figures page,status,...]
    bench/listplaces-compare.py --summary FILE [FILE...]

--only keeps the steps whose name holds TEXT; --figures the figures named.
--summary: for each file, engine, kind of click and figure, how many
figures are bounded, how many beyond, the median ratio to the basis and the
worst with its step.

Figures are microseconds, but for those of --busy: "from the edge" (turns
from the page's edge of the turns made, a negative bound the share they
must reach) and "sales a second".
"""
import sys


def read(name):
    rows = {}
    order = []
    with open(name, encoding="utf-8") as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            if len(c) < 8:
                continue
            engine, size, step, figure, ours, basis, factor, basis_name = c[:8]
            key = (engine, step, figure)
            rows[key] = (float(ours), float(basis), float(factor), basis_name, size)
            order.append(key)
    return rows, order


def ms(us):
    v = us / 1000.0
    return f"{v:.2f}" if v < 10 else f"{v:.1f}" if v < 1000 else f"{v:,.0f}"


def shown(figure, us):
    """A figure as the table shows it: ms, or as it is where it is no time."""
    if figure.startswith("from the edge"):
        return f"{us:.0f}"
    if figure == "sales a second":
        return f"{us:.2f}"
    return ms(us)


def beyond(ours, basis, factor):
    """A positive bound is a factor the figure may reach; a negative one a share it must reach."""
    if basis <= 0:
        return False
    return ours / basis > factor if factor > 0 else factor < 0 and ours / basis < -factor


def bound(factor):
    return f"{factor:.1f}" if factor > 0 else f">{-factor:g}" if factor < 0 else "-"


def kind(step):
    """The click a step names, without its list, order and page."""
    tail = step.split(": ", 1)[1] if ": " in step else step
    if step.count(": ") >= 2 or "first visit" in step:
        tail = "first visit: " + step.rsplit(": ", 1)[1]
    return tail


def summary(files):
    for name in files:
        rows, order = read(name)
        groups = {}
        for k in order:
            engine, step, figure = k
            ours, basis, factor, _, _ = rows[k]
            if factor == 0 or basis <= 0:
                continue
            g = groups.setdefault((engine, kind(step), figure), [])
            g.append((ours / basis, factor, step, beyond(ours, basis, factor)))
        print(f"\n{name}")
        print(f"{'engine':8} {'click':40} {'figure':22} {'n':>4} {'beyond':>6} {'median':>7} {'worst':>7}  worst step")
        for (engine, click, figure), g in groups.items():
            ratios = sorted(r for r, _, _, _ in g)
            worst = max(g) if g[0][1] > 0 else min(g)
            over = sum(1 for _, _, _, b in g if b)
            print(f"{engine:8} {click:40} {figure:22} {len(g):4} {over:6} {ratios[len(ratios) // 2]:7.2f} {worst[0]:7.2f}  {worst[2]}")


def main(argv):
    if argv and argv[0] == "--summary":
        summary(argv[1:])
        return
    files, only, figures = [], None, None
    i = 0
    while i < len(argv):
        if argv[i] == "--only":
            only = argv[i + 1]
            i += 2
        elif argv[i] == "--figures":
            figures = set(argv[i + 1].split(","))
            i += 2
        else:
            files.append(argv[i])
            i += 1
    if not 2 <= len(files) <= 3:
        sys.exit(__doc__)
    read_ = [read(f) for f in files]
    keys = []
    seen = set()
    for _, order in read_:
        for k in order:
            if k not in seen:
                seen.add(k)
                keys.append(k)
    names = [f.rsplit("/", 1)[-1].rsplit(".", 1)[0] for f in files]
    head = f"{'engine':8} {'step':72} {'figure':22}"
    for n in names:
        head += f" {n[:18]:>18} {'ratio':>6} {'bnd':>4}"
    head += f" {'last/first':>10}"
    print(head)
    for k in keys:
        engine, step, figure = k
        if only and only not in step:
            continue
        if figures and figure not in figures:
            continue
        line = f"{engine:8} {step:72} {figure:22}"
        values = []
        for rows, _ in read_:
            r = rows.get(k)
            if r is None:
                line += f" {'–':>18} {'':>6} {'':>4}"
                values.append(None)
                continue
            ours, basis, factor, _, _ = r
            ratio = ours / basis if basis > 0 else 0
            line += f" {shown(figure, ours):>18} {ratio:6.2f} {bound(factor):>4}{'*' if beyond(ours, basis, factor) else ' '}"
            values.append(ours)
        if values[0] and values[-1]:
            line += f" {values[-1] / values[0]:10.2f}"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
