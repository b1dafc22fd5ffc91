"""Summary of one measured ./test run (see measure-build.sh).

Arguments: start time (epoch seconds), the stamped output of ./test, the
output of /usr/bin/time -f '%U %S %e', and the build's .ninja_log.
"""
import collections
import os
import re
import sys

t0 = float(sys.argv[1])
lines = []
with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
    for raw in f:
        stamp, _, text = raw.rstrip("\n").partition(" ")
        lines.append((float(stamp), text))
user, system, wall = (float(x) for x in open(sys.argv[3]).read().split()[-3:])
ninja_log = sys.argv[4]


def last(pattern, default=None):
    hit = [t for t, text in lines if re.search(pattern, text)]
    return hit[-1] if hit else default


def first(pattern, default=None):
    hit = [t for t, text in lines if re.search(pattern, text)]
    return hit[0] if hit else default


configured = last(r"Build files have been written to", t0)
built = last(r"^\[\d+/\d+\] ", configured)
suite_start = first(r"^Test project ", built)
suite_end = last(r"Total Test time", t0 + wall)

print("| phase | wall (min:s) |")
print("|---|---:|")


def mmss(s):
    return "%d:%02d" % (int(s) // 60, round(s) % 60) if s >= 0 else "-"


for name, a, b in [
    ("dependency check + configure", t0, configured),
    ("build (compile, moc, link)", configured, built),
    ("PostgreSQL server start", built, suite_start),
    ("suite (ctest)", suite_start, suite_end),
]:
    print("| %s | %s |" % (name, mmss(b - a)))
print("| **total** | **%s** |" % mmss(wall))
print()
print("CPU: %.1f min (user %.1f, system %.1f); PostgreSQL server processes not counted"
      % ((user + system) / 60, user / 60, system / 60))
print()

# .ninja_log v5: start end mtime output hash; one command may list several
# outputs on lines of its own.
jobs = {}
with open(ninja_log) as f:
    for row in f:
        if row.startswith("#"):
            continue
        start, end, _, out, h = row.split("\t")
        jobs.setdefault((start, end, h.strip()), (int(end) - int(start), out))


def kind_and_target(out):
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", out)
    target = m.group(1) if m else os.path.basename(out)
    lib = out.startswith("src/")
    if "_autogen" in out and not out.endswith(".o"):
        return "moc (autogen)", target.replace("_autogen", "")
    if out.endswith((".gch", ".pch")):
        return ("library" if lib else "test") + " precompiled headers", target
    if out.endswith(".o"):
        return ("library" if lib else "test") + " compile", target
    if out.endswith(".a"):
        return "archive", re.sub(r"^lib|\.a$", "", os.path.basename(out))
    if out in ("build.ninja",) or out.endswith("CMakeCache.txt"):
        return "re-configure", out
    return "link", target


by_kind = collections.Counter()
by_target = collections.Counter()
count_kind = collections.Counter()
for ms, out in jobs.values():
    kind, target = kind_and_target(out)
    by_kind[kind] += ms / 1000
    count_kind[kind] += 1
    if kind != "moc (autogen)":
        by_target[target] += ms / 1000
total_jobs = sum(by_kind.values())
print("Build jobs (job-seconds: each job's own wall time; jobs ran side by side):")
print()
print("| kind | jobs | job-seconds | share |")
print("|---|---:|---:|---:|")
for kind, s in by_kind.most_common():
    print("| %s | %d | %.0f | %.0f%% |" % (kind, count_kind[kind], s, 100 * s / total_jobs))
print("| all | %d | %.0f | |" % (sum(count_kind.values()), total_jobs))
print()
print("Targets with the most job-seconds:")
print()
print("| target | job-seconds |")
print("|---|---:|")
for target, s in by_target.most_common(15):
    print("| %s | %.0f |" % (target, s))
print()

tests = []
for _, text in lines:
    m = re.search(r"Test\s+#\d+: (\S+) \.+.*?\s([\d.]+) sec", text)
    if m:
        tests.append((float(m.group(2)), m.group(1)))
per_engine = collections.Counter()
count_engine = collections.Counter()
for s, name in tests:
    engine = "sqlite" if name.endswith("_sqlite") else "pg" if name.endswith("_pg") else "none"
    per_engine[engine] += s
    count_engine[engine] += 1
print("Suite: %d tests; test-seconds per engine: %s" % (
    len(tests), ", ".join("%s %.0f (%d tests)" % (e, per_engine[e], count_engine[e])
                          for e in sorted(per_engine))))
print()
print("| slowest tests | seconds |")
print("|---|---:|")
for s, name in sorted(tests, reverse=True)[:15]:
    print("| %s | %.1f |" % (name, s))
