#!/usr/bin/env python3
"""Writes a kind's pgbench script out of bench/limits/KIND.sql:

    pgbench_script.py KIND.sql MONTH > script

`--@lines N MOST` becomes the \\set lines of N lines (one product from each
N-th of the client's share of the first warehouse's products, in product
order, 1 to MOST units at 1.00 to 50.00; their cents and units summed);
@LINES@ the lines as a table v(spid, q, jia, jine); `--@include FILE K=V ...`
the file's statements with @K@ replaced by V; @MQ@ and @MA@ the year row's
columns of MONTH (1 to 12).
"""
import os
import sys

MONTHS = ["yi", "er", "san", "si", "wu", "liu", "qi", "ba", "jiu", "shi", "shiyi", "shier"]


def sets(n, most):
    out = ["\\set span :held / :clients", f"\\set step :span / {n}", "\\set k0 :client_id * :span"]
    out += [f"\\set p{i} :spid0 + :wh * (:k0 + {i - 1} * :step + random(0, :step - 1))" for i in range(1, n + 1)]
    out += [f"\\set q{i} random(1, {most})" for i in range(1, n + 1)]
    out += [f"\\set c{i} random(100, 5000)" for i in range(1, n + 1)]
    out.append("\\set cents " + " + ".join(f":q{i} * :c{i}" for i in range(1, n + 1)))
    out.append("\\set qty " + " + ".join(f":q{i}" for i in range(1, n + 1)))
    return "\n".join(out) + "\n"


def table(n):
    arrays = [",".join(f":{x}{i}" for i in range(1, n + 1)) for x in "pqc"]
    return ("(SELECT spid, q, c / 100 AS jia, q * c / 100 AS jine FROM unnest(ARRAY[{}]::bigint[], ARRAY[{}]::numeric[], "
            "ARRAY[{}]::numeric[]) AS u(spid, q, c)) AS v").format(*arrays)


def main():
    path, month = sys.argv[1], int(sys.argv[2])
    n, text = 0, []
    for line in open(path, encoding="utf-8"):
        if line.startswith("--@lines "):
            n, most = map(int, line.split()[1:3])
            text.append(sets(n, most))
        elif line.startswith("--@include "):
            name, *pairs = line.split()[1:]
            part = open(os.path.join(os.path.dirname(path), name), encoding="utf-8").read()
            for k, v in (p.split("=", 1) for p in pairs):
                part = part.replace(f"@{k}@", v)
            text.append(part)
        else:
            text.append(line)
    script = "".join(text).replace("@LINES@", table(n)) if n else "".join(text)
    mq = MONTHS[month - 1]
    sys.stdout.write(script.replace("@MQ@", mq + "shu").replace("@MA@", mq + "jine"))


if __name__ == "__main__":
    main()
