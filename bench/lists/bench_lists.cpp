// The product list, the document journal and the current stock report on a generated store (default
// 1,000,000 products, 1,000,000 journal rows and 10,000,000 movements),
// through ListPager with each list's own spec, as the list screens page them:
// opening (count, totals and first page), page turns (next, previous, last),
// the product search box for texts of every length, and the journal's change
// of period. Each beside the bare indexed statement that reads the same rows
// (literal values, the list's table alone).
//   bench_lists --engine sqlite|postgres [--folder DIR] [--products N]
//               [--documents N] [--movements N] [--searches 0] [--explain] [--store-only]
//               [--turns next,previous,last]
// --turns: the named page turns of the product list, the journal and the
// orders alone (a single opening, not timed), for a quick run or a profile.
// A store already in the folder (SQLite) or on the server (PostgreSQL, see
// MIRL_BENCH_PGDIR in bench/run.sh) is used as it is.
#include "BenchStore.h"
#include "ReportSteps.h"
#include "controls/ListPager.h"
#include "documents/JournalList.h"
#include "documents/OrderList.h"
#include "masterdata/ProductList.h"
#include "reports/StockMovements.h"
#include "reports/StockStatus.h"

namespace {
constexpr int kWarm = 6;  // runs before the measured ones: pages, caches, the server's plan cache
constexpr int kRuns = 9;
constexpr int kTurns = 61;  // runs of a page turn: under a millisecond, and a busy machine's noise

double bare(const QString& sql, int runs = kRuns)
{
    for (int i = 0; i < kWarm; ++i)
        bench::readAll(sql);
    return bench::medianMicros(runs, [&] { bench::readAll(sql); });
}
// A bare statement whose text `next` gives anew for each run.
double bare(const std::function<QString()>& next, int runs)
{
    for (int i = 0; i < kWarm; ++i)
        bench::readAll(next());
    return bench::medianMicros(runs, [&] { bench::readAll(next()); });
}
double bare(const QStringList& sqls)
{
    double t = 0;
    for (const QString& s : sqls)
        t += bare(s);
    return t;
}
double ours(const std::function<bool()>& fn, int runs = kRuns)
{
    bool ok = true;
    for (int i = 0; i < kWarm; ++i)
        ok = fn() && ok;
    const double t = bench::medianMicros(runs, [&] { ok = fn() && ok; });
    if (!ok)
        std::fprintf(stderr, "a list step failed\n");
    return t;
}

const bench::Timing kTiming{[](const std::function<bool()>& fn) { return ours(fn); },
                            [](const QStringList& sqls) { return bare(sqls); }};

void reportInTurn(const QString& e, const QString& what, const std::function<bool()>& fn, const QString& sql)
{
    const auto [mine, theirs] = bench::inTurn(fn, sql, kWarm, kTurns);
    bench::report(e, what, mine, theirs);
}

// The page turns named by --turns; every one without it.
bool turnWanted(const char* turn)
{
    const QStringList only = bench::argument(QStringLiteral("--turns")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return only.isEmpty() || only.contains(QLatin1String(turn));
}
bool turnsOnly() { return !bench::argument(QStringLiteral("--turns")).isEmpty(); }

// Next, previous and last page of the pager, each beside the bare page of
// the same kind read through the key's index of `table` (its rows that
// `filter` selects): the next pages from the first, the previous ones from
// the last.
void pageTurns(const QString& e, const QString& list, ListPager& p, CAdoConn& conn, const QString& table, const QString& key,
               const QString& filter = QString())
{
    const QString from = QStringLiteral("SELECT * FROM dian.%1 WHERE userid=%2").arg(table, theApp.m_strUserId) + filter;
    const qint64 last = conn.Scalar(Sql(QStringLiteral("SELECT max(%1) FROM dian.%2 WHERE userid=:userid").arg(key, table) + filter)).toLongLong();
    p.firstPage();
    if (turnWanted("next"))
        reportInTurn(e, list + ": next page", [&] { return p.nextPage(); },
                     from + QStringLiteral(" AND %1 > %2 ORDER BY %1 LIMIT 100").arg(key).arg(last / 2));
    p.lastPage();
    if (turnWanted("previous"))
        reportInTurn(e, list + ": previous page", [&] { return p.previousPage(); },
                     from + QStringLiteral(" AND %1 < %2 ORDER BY %1 DESC LIMIT 100").arg(key).arg(last - 500));
    if (turnWanted("last"))
        reportInTurn(e, list + ": last page", [&] { return p.lastPage(); },
                     from + QStringLiteral(" ORDER BY %1 DESC LIMIT 100").arg(key));
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const storegen::Sizes sizes = bench::storeSizes(env);
    CAdoConn conn;
    QString error;
    QElapsedTimer load;
    load.start();
    bool reused = false;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString u = theApp.m_strUserId;
    std::printf("%s: %lld products, %lld journal rows, %lld movements %s in %.0f s\n", qPrintable(e), sizes.products,
                sizes.documents, sizes.movements, reused ? "found" : "generated", load.elapsed() / 1000.0);
    if (bench::storeOnly())
        return 0;

    // --lists products,journal,stock,movements,orders: those lists alone.
    const QStringList only = env.arg("--lists", QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto want = [&](const char* list) { return only.isEmpty() || only.contains(QLatin1String(list)); };
    if (want("products")) {  // Product list.
        ListPager p(conn);
        p.setSpec(productlist::spec(100));
        if (turnsOnly())
            p.refresh();
        else
            bench::report(e, "products: open (count + first page)", ours([&] { return p.refresh(); }),
                          bare({"SELECT count(*) FROM dian.shangpin WHERE userid=" + u,
                                "SELECT * FROM dian.shangpin WHERE userid=" + u + " ORDER BY spid LIMIT 100"}));
        pageTurns(e, "products", p, conn, "shangpin", "spid");
        // The search box: count and first page for texts of every length
        // (--searches 0 leaves them out, for a quick run of the rest).
        const QString op = dialect::likeOp(conn.engine());
        for (const bench::SearchText& s : env.arg("--searches", "1") == "0" || turnsOnly() ? QList<bench::SearchText>() : bench::searchTexts()) {
            p.setSpec(productlist::spec(100));
            p.setSearch(productlist::spec(100).searchFields, s.text);
            const QString like = "'" + dialect::containsPattern(s.text) + "'";
            const QString any = QStringLiteral("(spming %2 %1 OR pinyin %2 %1 OR bianma %2 %1 OR huohao %2 %1 OR guige %2 %1)").arg(like, op);
            const double t = ours([&] { return p.refresh(); });
            bench::report(e, QStringLiteral("products: search %1 \"%2\" (%3 rows)").arg(s.what, s.text).arg(p.rowCount()), t,
                          bare({QStringLiteral("SELECT count(*) FROM dian.shangpin WHERE userid=%1 AND %2").arg(u, any),
                                QStringLiteral("SELECT * FROM dian.shangpin WHERE userid=%1 AND %2 ORDER BY spid LIMIT 100").arg(u, any)}));
        }
    }
    if (want("journal")) {  // Journal.
        ListPager p(conn);
        p.setSpec(journal::spec(QString()));
        const QString sums = "SELECT count(*), sum(CASE WHEN hong=1 THEN 0 ELSE jine END), "
                             "sum(CASE WHEN hong=1 THEN 0 ELSE jine2 END) FROM dian.liushui WHERE userid=" + u;
        if (turnsOnly())
            p.refresh();
        else
            bench::report(e, "journal: open (count + totals + first page)", ours([&] { return p.refresh(); }),
                          bare({sums, "SELECT * FROM dian.liushui WHERE userid=" + u + " ORDER BY lsid LIMIT 100"}));
        pageTurns(e, "journal", p, conn, "liushui", "lsid");
        // Change of period to last month, then to a month a year ago (about
        // 44,000 documents each at one document a minute).
        const QDate now = QDate::currentDate();
        for (const QDate& m : turnsOnly() ? QList<QDate>() : QList<QDate>{now.addMonths(-1), now.addMonths(-12)}) {
            const dialect::Period period = dialect::Period::month(m.year(), m.month());
            const QString range = QStringLiteral(" AND shijian >= '%1' AND shijian < '%2'").arg(period.from, period.toExclusive);
            bench::report(e, QStringLiteral("journal: period %1-%2 (count + totals + first page)").arg(m.year()).arg(m.month()),
                          ours([&] {
                              p.setFilter(journal::scope(QString(), period));
                              return p.refresh();
                          }),
                          bare({sums + range, "SELECT * FROM dian.liushui WHERE userid=" + u + range + " ORDER BY lsid LIMIT 100"}));
        }
    }
    if (want("stock")) {  // Current stock, over all warehouses and in one.
        const QString listed = "FROM dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                               "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid WHERE b.userid=" + u;
        const qint64 ckid = conn.Scalar(Sql("SELECT min(ckid) FROM dian.cangku WHERE userid=:userid")).toLongLong();
        const QString one = " LEFT JOIN dian.ckkucun d ON d.userid=b.userid AND d.spid=b.spid AND d.ckid=" + QString::number(ckid);
        const QString oneListed = QString(listed).replace(" WHERE ", one + " WHERE ");
        const qint64 lastSpid = conn.Scalar(Sql("SELECT max(spid) FROM dian.kucun WHERE userid=:userid")).toLongLong();
        struct Mode {
            const char* name;
            qint64 ckid;
            QString from, figures;
        };
        for (const Mode& m : {Mode{"all warehouses", 0, listed, "a.kucun, a.jia, a.zonge"},
                              Mode{"one warehouse", ckid, oneListed, "COALESCE(d.kucun,0), COALESCE(d.jia,0), COALESCE(d.zonge,0)"}}) {
            const QString list = QStringLiteral("stock, %1").arg(QString::fromLatin1(m.name));
            const QString sums = m.ckid ? "COALESCE(sum(COALESCE(d.kucun,0)),0), COALESCE(sum(COALESCE(d.zonge,0)),0)"
                                        : "COALESCE(sum(a.kucun),0), COALESCE(sum(a.zonge),0)";
            const QString page = "SELECT a.kcid, b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, b.danwei, "
                                 + m.figures + " " + m.from;
            // The report's rows are the stock rows, of the one warehouse where one is chosen.
            const double indexed = bench::indexedPage(
                kTiming, e, list,
                (m.ckid ? QStringLiteral("SELECT * FROM dian.ckkucun WHERE userid=%1 AND ckid=%2 AND ").arg(u).arg(m.ckid)
                        : QStringLiteral("SELECT * FROM dian.kucun WHERE userid=%1 AND ").arg(u))
                    + QStringLiteral("spid > %1 ORDER BY spid LIMIT 100").arg(lastSpid / 2));
            ListPager p(conn);
            p.setSpec(stockstatus::spec(100, m.ckid));
            bench::openingSteps(kTiming, e, list + ": open (count + totals + first page)", list + ": open", p, conn,
                                "SELECT count(*), " + sums + " " + m.from, page + " ORDER BY b.spid LIMIT 100", indexed);
            p.firstPage();
            bench::report(e, list + ": next page", ours([&] { return p.nextPage(); }, kTurns),
                          bare(page + QStringLiteral(" AND b.spid > %1 ORDER BY b.spid LIMIT 100").arg(lastSpid / 2), kTurns), indexed);
            bench::report(e, list + ": last page", ours([&] { return p.lastPage(); }, kTurns),
                          bare(page + " ORDER BY b.spid DESC LIMIT 100", kTurns), indexed);
            // A top category and its subtree.
            const QString quan = conn.Scalar(Sql("SELECT quan FROM dian.lei WHERE userid=:userid AND jishu=1 ORDER BY leiid")).toString();
            const QString below = "'" + dialect::prefixPattern(quan + "/") + "'" + dialect::kEscape;
            const QString subtree = QStringLiteral(" AND b.leiid IN (SELECT leiid FROM dian.lei WHERE userid=%1 AND (quan='%2' OR quan LIKE %3))")
                                        .arg(u, QString(quan).replace("'", "''"), below);
            p.setFilter(productlist::categoryFilter(quan, QStringLiteral("b.leiid")));
            p.refresh();
            bench::openingSteps(kTiming, e, QStringLiteral("%1: category \"%2\" (%3 rows)").arg(list, quan.trimmed()).arg(p.rowCount()),
                                list + ": category", p, conn, "SELECT count(*), " + sums + " " + m.from + subtree,
                                page + subtree + " ORDER BY b.spid LIMIT 100", indexed);
            p.setFilter(ListFilter());
            const QList<bench::SearchText> texts = bench::searchTexts();
            if (env.arg("--searches", "1") != "0" && !texts.isEmpty()) {
                const bench::SearchText& s = texts.first();
                p.setSearch(stockstatus::spec(100, m.ckid).searchFields, s.text);
                const QString like = "'" + dialect::containsPattern(s.text) + "'";
                const QString op = dialect::likeOp(conn.engine());
                const QString any = QStringLiteral(" AND (b.spming %2 %1 OR b.pinyin %2 %1 OR b.bianma %2 %1 OR b.huohao %2 %1 OR b.guige %2 %1)").arg(like, op);
                p.refresh();
                bench::openingSteps(kTiming, e, QStringLiteral("%1: search %2 \"%3\" (%4 rows)").arg(list, s.what, s.text).arg(p.rowCount()),
                                    list + ": search", p, conn, "SELECT count(*), " + sums + " " + m.from + any,
                                    page + any + " ORDER BY b.spid LIMIT 100", indexed);
            }
        }
    }
    if (want("movements")) {  // Stock movement detail: a month from the menu, one product handed over, a late page.
        // The same columns as the screen's page.
        const QString base = "SELECT " + stockmoves::spec(100).query.columns + " FROM dian.spmingxi a LEFT JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                             "LEFT JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid "
                             "LEFT JOIN dian.cangku d ON d.userid=a.userid AND d.ckid=a.ckid WHERE a.userid=" + u + " AND a.hong<>2";
        const QString sums = "SELECT count(*), sum(CASE WHEN hong=1 THEN 0 ELSE ruku END), sum(CASE WHEN hong=1 THEN 0 ELSE chuku END) "
                             "FROM dian.spmingxi a WHERE userid=" + u + " AND hong<>2";
        const qint64 last = conn.Scalar(Sql("SELECT max(spmxid) FROM dian.spmingxi WHERE userid=:userid")).toLongLong();
        const double indexed = bench::indexedPage(
            kTiming, e, "movements", QStringLiteral("SELECT * FROM dian.spmingxi WHERE userid=%1 AND spmxid > %2 ORDER BY spmxid LIMIT 100").arg(u).arg(last / 2));
        ListPager p(conn);
        p.setSpec(stockmoves::spec(100));
        const QDate m = QDate::currentDate().addMonths(-1);
        const dialect::Period month = dialect::Period::month(m.year(), m.month());
        const QString range = QStringLiteral(" AND a.shijian >= '%1' AND a.shijian < '%2'").arg(month.from, month.toExclusive);
        // Named by the month before; the growth compares the step whatever the month.
        p.setFilter(stockmoves::ofPeriod(month));
        bench::firstOpening(kTiming, e, "movements: a month", p, conn, base + range + " ORDER BY a.spmxid LIMIT 100", indexed);
        bench::openingSteps(kTiming, e, QStringLiteral("movements: month %1-%2 (count + totals + first page)").arg(m.year()).arg(m.month()),
                            "movements: a month", p, conn, sums + range, base + range + " ORDER BY a.spmxid LIMIT 100", indexed);
        // The last five days: the same rows at every length of history (the
        // small store's week holds no whole month).
        const dialect::Period days = dialect::Period::days(QDate::currentDate().addDays(-4), QDate::currentDate());
        const QString recent = QStringLiteral(" AND a.shijian >= '%1' AND a.shijian < '%2'").arg(days.from, days.toExclusive);
        p.setFilter(stockmoves::ofPeriod(days));
        bench::firstOpening(kTiming, e, "movements: the last five days", p, conn, base + recent + " ORDER BY a.spmxid LIMIT 100",
                            indexed);
        bench::openingSteps(kTiming, e, "movements: the last five days (count + totals + first page)", "movements: the last five days", p,
                            conn, sums + recent, base + recent + " ORDER BY a.spmxid LIMIT 100", indexed);
        const qint64 spid = conn.Scalar(Sql("SELECT max(spid) FROM dian.spmingxi WHERE userid=:userid")).toLongLong();
        const QString one = QStringLiteral(" AND a.spid=%1").arg(spid);
        p.setFilter(stockmoves::handOver(spid, 0, std::nullopt));
        bench::openingSteps(kTiming, e, "movements: one product handed over (count + totals + first page)", "movements: one product",
                            p, conn, sums + one, base + one + " ORDER BY a.spmxid LIMIT 100", indexed);
        p.setFilter(stockmoves::ofPeriod(std::nullopt));
        p.refresh();
        // The same turns forward, what a backward one is held to: from as
        // far before the end as the backward turns below reach and up to
        // where they begin, so that neither reads the other's rows (a jump
        // there first, by OFFSET, not timed).
        const int span = kWarm + kTurns;
        p.goToPage(std::max(0, p.pages() - 1 - 2 * span));
        qint64 ahead = std::max(last / 2, last - 400000);
        bench::report(e, "movements: next page near the end", ours([&] { return p.nextPage(); }, kTurns),
                      bare([&] {
                          ahead += 100;
                          return base + QStringLiteral(" AND a.spmxid > %1 ORDER BY a.spmxid LIMIT 100").arg(ahead);
                      }, kTurns), indexed);
        p.lastPage();
        // Each turn reads 100 movements of products not read before, whose
        // rows may not be in memory: the bare pages step back alike, from
        // an edge of their own, so that neither side reads the other's.
        qint64 edge = std::max(last / 2, last - 200000);
        bench::report(e, "movements: previous page near the end", ours([&] { return p.previousPage(); }, kTurns),
                      bare([&] {
                          edge -= 100;
                          return base + QStringLiteral(" AND a.spmxid < %1 ORDER BY a.spmxid DESC LIMIT 100").arg(edge);
                      }, kTurns), indexed);
    }
    if (want("orders")) {  // Purchase orders: --orders N (1,000,000) of one account, made once.
        const QString kind = QStringLiteral("进货订单");
        QElapsedTimer made;
        made.start();
        if (!storegen::orders(conn, kind, env.arg("--orders", "1000000").toLongLong(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s: %lld orders of %s (%.0f s to make)\n", qPrintable(e),
                    conn.Scalar(Sql("SELECT count(*) FROM dian.dingdan WHERE userid=:userid AND lei=:lei").bind("lei", kind)).toLongLong(),
                    qPrintable(kind), made.elapsed() / 1000.0);
        const QString ofKind = QStringLiteral(" AND lei='%1'").arg(kind);
        ListPager p(conn);
        p.setSpec(orderlist::spec(kind));
        if (turnsOnly())
            p.refresh();
        else
            bench::report(e, "orders: open (count + totals + first page)", ours([&] { return p.refresh(); }),
                          bare({"SELECT count(*), sum(jine) FROM dian.dingdan WHERE userid=" + u + ofKind,
                                "SELECT * FROM dian.dingdan WHERE userid=" + u + ofKind + " ORDER BY ddid LIMIT 100"}));
        pageTurns(e, "orders", p, conn, "dingdan", "ddid", ofKind);
        // A late page reached by its number (the page box): OFFSET on both sides.
        const int late = p.pages() - 10;
        if (!turnsOnly())
            bench::report(e, QStringLiteral("orders: page %1 of %2 by its number").arg(late + 1).arg(p.pages()),
                          ours([&] { return p.goToPage(late); }),
                          bare(QStringLiteral("SELECT * FROM dian.dingdan WHERE userid=%1%2 ORDER BY ddid LIMIT 100 OFFSET %3")
                                   .arg(u, ofKind).arg(qint64(late) * 100)));
    }
    Database::closeAll();
    return 0;
}
