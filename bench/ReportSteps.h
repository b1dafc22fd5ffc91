#pragma once
// A report's opening as its screen does it: the list frame shows the first
// page at once (what a person waits for) and reads the count and totals on a
// worker thread after (ListCounter). Each part is timed beside its own bare
// statement, after the whole opening as it was measured before ("count,
// totals and first page" in one), and each beside the floor the report is
// held to: one page of its rows read by an index.
#include "BenchEnv.h"
#include "controls/ListPager.h"
#include "data/KeptDays.h"
#include "data/Recordset.h"

#include <QElapsedTimer>
#include <algorithm>

namespace bench {

// The engine's plan of `statement`, printed line by line (SQLite's with the
// values bound, as the list runs it; on PostgreSQL with them written in,
// since EXPLAIN takes no parameters). `analyze`: on PostgreSQL run as well,
// with the time and the pages each step read.
inline void explainStatement(AdoConnBase& conn, const Sql& statement, bool analyze = false)
{
    const bool pg = conn.engine() == Engine::PostgreSQL;
    QString text = statement.text();
    QList<QPair<QString, QVariant>> binds = statement.binds();
    std::sort(binds.begin(), binds.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    if (pg) {
        // Not prepared: PostgreSQL prepares no EXPLAIN.
        for (const auto& [name, value] : binds)
            text.replace(name, value.typeId() == QMetaType::QString ? "'" + value.toString().replace("'", "''") + "'" : value.toString());
        text.replace(QStringLiteral(":userid"), theApp.m_strUserId);  // bound by the connection itself
        QSqlQuery q(Database::connection(Database::centralName()));
        if (!q.exec((analyze ? "EXPLAIN (ANALYZE, BUFFERS) " : "EXPLAIN ") + text))
            std::printf("    plan: %s\n", qPrintable(q.lastError().text()));
        while (q.next())
            std::printf("    plan: %s\n", qPrintable(q.value(0).toString()));
    } else {
        Sql plan("EXPLAIN QUERY PLAN " + text);
        for (const auto& [name, value] : binds)
            plan.bind(name.mid(1), value);
        const CRecordset rs = conn.GetRecordSet(plan);
        const int column = rs.columnIndex(QStringLiteral("detail"));
        for (int i = 0; column >= 0 && i < rs.GetRecordCount(); ++i)
            std::printf("    plan: %s\n", qPrintable(rs.textAt(i, column)));
    }
    std::fflush(stdout);
}

// --explain: the engine's plan of a list's count and totals, printed under
// its steps.
inline void explainCount(AdoConnBase& conn, const CountRequest& request)
{
    if (QCoreApplication::arguments().contains(QStringLiteral("--explain")))
        explainStatement(conn, request.sql);
}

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

// "<list>, first page, days not kept yet": the first opening of a period
// list, which computes and keeps its ended days' key bounds (the account's
// kept days cleared before each of five runs, outside the time), beside the
// bare first page.
inline void firstOpening(const Timing& t, const QString& engine, const QString& list, ListPager& p, AdoConnBase& conn,
                         const QString& pageSql, double page)
{
    QList<double> runs;
    for (int i = 0; i < 5; ++i) {
        conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM ") + keybounds::kKeptDays + QStringLiteral(" WHERE userid=:userid")));
        QElapsedTimer timer;
        timer.start();
        p.readPage(0);
        runs << timer.nsecsElapsed() / 1000.0;
    }
    std::sort(runs.begin(), runs.end());
    report(engine, list + ", first page, days not kept yet", runs[2], t.bare({pageSql}), page);
}

// `name` the whole opening's step as named before; then "<list>, first
// page" and "<list>, count and totals". The pager ends counted, as the
// screen's does once the count arrives.
inline void openingSteps(const Timing& t, const QString& engine, const QString& name, const QString& list, ListPager& p,
                         AdoConnBase& conn, const QString& countSql, const QString& pageSql, double page)
{
    report(engine, name, t.ours([&] { return p.refresh(); }), t.bare({countSql, pageSql}), page);
    report(engine, list + ", first page", t.ours([&] { return p.readPage(0); }), t.bare({pageSql}), page);
    report(engine, list + ", count and totals", t.ours([&] { return ListPager::readCount(conn, p.countRequest()).ok; }),
           t.bare({countSql}), page);
    explainCount(conn, p.countRequest());
    p.refresh();
}
}
