#pragma once
// A report's opening as its screen does it: the list frame shows the first
// page at once (what a person waits for) and reads the count and totals on a
// worker thread after (ListCounter). Each part is timed beside its own bare
// statement, after the whole opening as it was measured before ("count,
// totals and first page" in one), and each beside the floor the report is
// held to: one page of its rows read by an index.
#include "BenchEnv.h"
#include "controls/ListPager.h"

namespace bench {

// The benchmark's own timing of our step and of bare statements (its warm
// rounds and runs).
struct Timing {
    std::function<double(const std::function<bool()>&)> ours;
    std::function<double(const QStringList&)> bare;
};

// One page (100 rows) of the report's own rows read by an index, reported
// as a step of its own (so that its growth shows too); returns its time.
inline double indexedPage(const Timing& t, const QString& engine, const QString& list, const QString& sql)
{
    const double page = t.bare({sql});
    report(engine, list + ": one page of its rows by an index", page, 0);
    return page;
}

// `name` the whole opening's step as named before; then "<list>, first
// page" and "<list>, count and totals". The pager ends counted, as the
// screen's does once the count arrives.
inline void openingSteps(const Timing& t, const QString& engine, const QString& name, const QString& list, ListPager& p,
                         AdoConnBase& conn, const QString& countSql, const QString& pageSql, double page)
{
    report(engine, name, t.ours([&] { return p.refresh(); }), t.bare({countSql, pageSql}), page);
    report(engine, list + ", first page", t.ours([&] { return p.refreshFirstPage(); }), t.bare({pageSql}), page);
    report(engine, list + ", count and totals", t.ours([&] { return ListPager::readCount(conn, p.countRequest()).ok; }),
           t.bare({countSql}), page);
    p.refresh();
}
}
