// The stock period summary at two lengths of history: two accounts of one
// store with the same products (default 10,000, three warehouses) and
// movements (two a document, a document a minute) over histories of
// different length (default 100,000 and 10,000,000 movements). Over the
// last whole month and over a range with a partial month at each end, over
// all warehouses and in one, through ListPager with the screen's own spec:
// opening (count, totals and first page), the next page and the last page.
// Each beside the bare statements of the same figures with literal values
// (bareStatement). "growth" is the larger history's time over the smaller's;
// "whole" is a page turn through the pass over every product's figures
// (the page statement before pages summed their own products only). The
// opening is also timed in the two parts the screen has: the first page,
// shown at once, and the count and totals, read after on a worker thread;
// "page" is each step over one page of the report's rows (the stock rows
// of its products) read by their index, the floor a report is held to.
// --explain prints the plans of the count and totals and of the first page
// (on PostgreSQL the first page's run, with the pages it read).
// --pages (SQLite) runs only the count and totals, --runs times for each
// list and account in turn, each from an empty page cache (as the screen's
// counting thread reads it on a connection of its own), and prints each
// run's time with the pages it found in the connection's page cache and
// those it read from the file; --cache-kib N sets every attached file's
// page cache to N KiB first; --cold drops the store's files from the
// system's file cache before each run as well (the first count after a
// start of the machine).
//   bench_stockperiod --engine sqlite|postgres [--folder DIR] [--history N,M] [--products N] [--months-back N] [--runs N]
//                     [--explain] [--store-only] [--pages [--cache-kib N] [--cold]]
#include "BenchStore.h"
#include "ReportSteps.h"
#include "reports/StockPeriod.h"

#include <QDir>
#include <QSqlDriver>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Medians of --runs runs (default 3) after one.
constexpr int kWarm = 1;
int runs = 3;

double bare(const QStringList& sqls) { return bench::bareStatements(sqls, kWarm, runs); }
double ours(const std::function<bool()>& fn) { return bench::oursTimed(fn, kWarm, runs); }

// The figures of a period written out with literal values: one grouped
// pass over the period's rows through the time index; what came before it,
// the running in less out (leiji) of each product's latest month in the
// summary before the period's month, sought by its key, and that month's
// movements before the period's start through the time index.
struct Bare {
    QString from, opening, closing;
};
Bare bareStatement(const QString& u, qint64 ckid, const dialect::Period& p)
{
    const QString wh = ckid ? QStringLiteral(" AND m.ckid=%1").arg(ckid) : QString();
    const QDate start = QDate::fromString(p.from.left(10), Qt::ISODate);
    const QString monthStart = QDate(start.year(), start.month(), 1).toString(Qt::ISODate) + " 00:00:00";
    const QString latest = QStringLiteral("SELECT %1 FROM dian.spmingxiyue s WHERE s.userid=b.userid AND s.spid=b.spid "
                                          "AND s.ckid=%2 AND s.yue < %3")
                               .arg(Database::engine() == Engine::PostgreSQL ? "s.leiji" : "MAX(s.yue)")
                               .arg(ckid)
                               .arg(start.year() * 100 + start.month());
    const QString seek = Database::engine() == Engine::PostgreSQL
                             ? "LEFT JOIN LATERAL (" + latest + " ORDER BY s.yue DESC LIMIT 1) e ON TRUE "
                             : QStringLiteral("LEFT JOIN dian.spmingxiyue e ON e.userid=b.userid AND e.spid=b.spid AND e.ckid=%1 "
                                              "AND e.yue=(%2) ").arg(ckid).arg(latest);
    Bare b;
    b.from = QStringLiteral(
                 "FROM dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                 "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid "
                 "LEFT JOIN (SELECT m.spid, SUM(m.ruku) AS ruku, SUM(m.chuku) AS chuku FROM dian.spmingxi m WHERE m.userid=%1 "
                 "AND m.hong=0%2 AND m.shijian >= '%3' AND m.shijian < '%4' GROUP BY m.spid) p ON p.spid=b.spid "
                 "LEFT JOIN (SELECT m.spid, SUM(m.ruku) AS ruku, SUM(m.chuku) AS chuku FROM dian.spmingxi m WHERE m.userid=%1 "
                 "AND m.hong=0%2 AND m.shijian >= '%5' AND m.shijian < '%3' GROUP BY m.spid) o ON o.spid=b.spid ")
                 .arg(u, wh, p.from, p.toExclusive, monthStart)
             + seek;
    b.from += ckid ? QStringLiteral("LEFT JOIN dian.qcckkucun q ON q.userid=b.userid AND q.spid=b.spid AND q.ckid=%1 "
                                    "LEFT JOIN dian.cangku w ON w.userid=b.userid AND w.ckid=%1 ").arg(ckid)
                   : QStringLiteral("LEFT JOIN dian.qckucun q ON q.userid=b.userid AND q.spid=b.spid ");
    b.from += "WHERE b.userid=" + u;
    b.opening = QStringLiteral("(COALESCE(q.kucun, 0)+COALESCE(e.leiji, 0)+COALESCE(o.ruku, 0)-COALESCE(o.chuku, 0))");
    b.closing = QStringLiteral("(%1+COALESCE(p.ruku, 0)-COALESCE(p.chuku, 0))").arg(b.opening);
    return b;
}

// The first page's statement as the pager binds it: with the key bounds of
// the partial months' days, read now.
Sql firstPage(CAdoConn& conn, const ListSpec& spec)
{
    PagedQuery q = spec.query;
    for (const keybounds::PeriodKeys& span : spec.query.spanKeys) {
        const std::optional<keybounds::Bounds> b = keybounds::read(conn, span.rows, span.period);
        q.binds.removeIf([&](const QPair<QString, QVariant>& e) { return e.first.startsWith(span.prefix + "_"); });
        q.bind(span.prefix + "_lo", b ? b->lo : std::numeric_limits<qint64>::min());
        q.bind(span.prefix + "_hi", b && !b->open ? b->hi : std::numeric_limits<qint64>::max());
    }
    return q.pageSql(0, 100, conn.engine());
}

// One store's history: its account, its warehouse, its last product.
struct History {
    QString account;
    qint64 movements = 0, ckid = 0, lastSpid = 0;
};

bool prepareHistory(CAdoConn& conn, const bench::Env& env, History* h)
{
    theApp.m_strUserId = h->account;
    storegen::Sizes sizes = bench::storeSizes(env);
    sizes.products = env.arg("--products", "10000").toLongLong();
    sizes.suppliers = sizes.customers = 100;
    // Two lines a document, one document a minute: a month holds the same
    // 86,400 movements whatever the length of the history.
    sizes.movements = h->movements;
    sizes.documents = h->movements / 2;
    QString error;
    bool reused = false;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return false;
    }
    h->ckid = conn.Scalar(Sql("SELECT min(ckid) FROM dian.cangku WHERE userid=:userid")).toLongLong();
    h->lastSpid = conn.Scalar(Sql("SELECT max(spid) FROM dian.kucun WHERE userid=:userid")).toLongLong();
    std::printf("account %s: %lld products, %lld movements (%s)\n", qPrintable(h->account), sizes.products,
                sizes.movements, reused ? "found" : "generated");
    return true;
}

// The page cache's hits and misses of the bench's SQLite connection since
// the last call (all attached files together).
struct CachePages {
    int hits = 0, misses = 0;
};
sqlite3* sqliteHandle()
{
    const QVariant h = Database::connection(Database::centralName()).driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}
CachePages cachePagesSinceLast()
{
    sqlite3* handle = sqliteHandle();
    CachePages c;
    int high = 0;
    if (handle) {
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_HIT, &c.hits, &high, 1);
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &c.misses, &high, 1);
    }
    return c;
}

// --cold: the system's file cache gives up the store's files' pages (only
// those not waiting to be written).
void dropFileCache(const QString& folder)
{
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
        const int fd = ::open(QFile::encodeName(f.absoluteFilePath()).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// --pages: each list's count and totals, account by account, run by run.
void printCountPages(CAdoConn& conn, const bench::Env& env, const History (&histories)[2],
                     const QList<QPair<QString, dialect::Period>>& periods)
{
    const bool cold = QCoreApplication::arguments().contains(QStringLiteral("--cold"));
    std::printf("%-44s %7s %4s %10s %9s %9s\n", "count and totals", "account", "run", "micros", "hits", "misses");
    for (const auto& [name, period] : periods)
        for (const bool oneWarehouse : {false, true})
            for (const History& h : histories) {
                theApp.m_strUserId = h.account;
                const qint64 w = oneWarehouse ? h.ckid : 0;
                ListPager p(conn);
                p.setSpec(stockperiod::spec(100, w, period));
                p.readPage(0);
                const CountRequest request = p.countRequest();
                for (int r = 0; r < runs; ++r) {
                    if (sqlite3* handle = sqliteHandle())
                        sqlite3_db_release_memory(handle);
                    if (cold)
                        dropFileCache(env.settings.sqliteFolder);
                    cachePagesSinceLast();
                    QElapsedTimer t;
                    t.start();
                    const bool ok = ListPager::readCount(conn, request).ok;
                    const qint64 micros = t.nsecsElapsed() / 1000;
                    const CachePages c = cachePagesSinceLast();
                    std::printf("%-44s %7s %4d %10lld %9d %9d%s\n",
                                qPrintable(QStringLiteral("%1, %2").arg(name, w ? "one warehouse" : "all warehouses")),
                                qPrintable(h.account), r + 1, micros, c.hits, c.misses, ok ? "" : " (failed)");
                }
            }
}

struct Step {
    QString what;
    double ours[2] = {0, 0}, bare[2] = {0, 0}, page[2] = {0, 0};
    // A page turn through the whole period's pass (before pages summed their own products only).
    double whole[2] = {-1, -1};
};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Env env;
    if (!env.open())
        return 1;
    runs = env.arg("--runs", "3").toInt();
    const bool explain = app.arguments().contains(QStringLiteral("--explain"));
    // Two accounts in one store, the second with the longer history.
    const QStringList sizes = env.arg("--history", "100000,10000000").split(',');
    History histories[2];
    CAdoConn conn;
    for (int i = 0; i < 2; ++i) {
        histories[i].account = QString::number(i + 1);
        histories[i].movements = sizes.value(i).toLongLong();
        if (!prepareHistory(conn, env, &histories[i]))
            return 1;
    }
    if (bench::storeOnly())
        return 0;
    if (const QString kib = env.arg("--cache-kib", QString()); !kib.isEmpty())
        for (const QString& cat : QStringList{QStringLiteral("main")} + Database::catalogs())
            env.exec(QStringLiteral("PRAGMA %1.cache_size=-%2").arg(cat).arg(kib.toLongLong()));
    const QString e = env.engineName();
    // The last whole month, a range from the 20th two months back to the
    // 10th of this month (a whole month between two partial ones), and one
    // of two partial months, from the 20th of last month to the 10th of this
    // one, whose rows the short history (35 days) holds as well as the long
    // one, so that its growth is the history's alone.
    const QDate today = QDate::currentDate();
    const QDate m = today.addMonths(-env.arg("--months-back", "1").toInt());
    const QDate oneBack = today.addMonths(-1), twoBack = today.addMonths(-2);
    const QList<QPair<QString, dialect::Period>> periods{
        {QStringLiteral("month"), dialect::Period::month(m.year(), m.month())},
        {QStringLiteral("range"), dialect::Period::days(QDate(twoBack.year(), twoBack.month(), 20),
                                                         QDate(today.year(), today.month(), 10))},
        {QStringLiteral("parts"), dialect::Period::days(QDate(oneBack.year(), oneBack.month(), 20),
                                                         QDate(today.year(), today.month(), 10))}};

    if (app.arguments().contains(QStringLiteral("--pages"))) {
        printCountPages(conn, env, histories, periods);
        return 0;
    }

    QList<Step> steps;
    for (int i = 0; i < 2; ++i) {
        const History& h = histories[i];
        theApp.m_strUserId = h.account;
        int n = 0;
        for (const auto& [name, period] : periods)
            for (const qint64 w : {qint64(0), h.ckid}) {
                const QString list = QStringLiteral("%1, %2").arg(name, w ? "one warehouse" : "all warehouses");
                const Bare b = bareStatement(h.account, w, period);
                const QString sums = QStringLiteral("SELECT count(*), SUM(%1), SUM(%1*b.chengjiao), SUM(COALESCE(p.ruku,0)), "
                                                    "SUM(COALESCE(p.chuku,0)), SUM(%2), SUM(%2*b.chengjiao) ")
                                         .arg(b.opening, b.closing)
                                     + b.from;
                const QString page = QStringLiteral("SELECT b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, "
                                                    "b.chandi, b.danwei, %1 AS cangku, %2 AS kucun1, %2*b.chengjiao AS jine1, "
                                                    "COALESCE(p.ruku,0) AS ruku, COALESCE(p.chuku,0) AS chuku, %3 AS kucun2, "
                                                    "%3*b.chengjiao AS jine2 ")
                                         .arg(w ? "w.cangku" : "''", b.opening, b.closing)
                                     + b.from;
                const qint64 firstSpid = conn.Scalar(Sql("SELECT min(spid) FROM dian.kucun WHERE userid=:userid")).toLongLong();
                ListPager p(conn), whole(conn);
                const ListSpec spec = stockperiod::spec(100, w, period);
                ListSpec wholeSpec = spec;
                wholeSpec.query.pageFrom.clear();
                p.setSpec(spec);
                whole.setSpec(wholeSpec);
                const double indexed = bare({QStringLiteral("SELECT * FROM dian.%1 WHERE userid=%2%3 AND spid > %4 ORDER BY spid LIMIT 100")
                                               .arg(w ? "ckkucun" : "kucun", h.account, w ? QStringLiteral(" AND ckid=%1").arg(w) : QString())
                                               .arg(h.lastSpid / 2)});
                const auto measure = [&](const QString& what, const std::function<bool()>& fn, const QStringList& bareSqls,
                                         const std::function<bool()>& wholeFn = {}) {
                    if (steps.size() <= n)
                        steps.append(Step{list + ": " + what});
                    steps[n].ours[i] = ours(fn);
                    steps[n].bare[i] = bare(bareSqls);
                    steps[n].page[i] = indexed;
                    if (wholeFn)
                        steps[n].whole[i] = ours(wholeFn);
                    ++n;
                };
                measure("open (count + totals + first page)", [&] { return p.refresh(); },
                        {sums, page + " ORDER BY b.spid LIMIT 100"});
                measure("first page", [&] { return p.readPage(0); }, {page + " ORDER BY b.spid LIMIT 100"});
                measure("count and totals", [&] { return ListPager::readCount(conn, p.countRequest()).ok; }, {sums});
                if (explain) {
                    std::printf("  %s, account %s: count and totals\n", qPrintable(list), qPrintable(h.account));
                    bench::explainStatement(conn, p.countRequest().sql);
                    // The first page run as well: the pages each step read.
                    std::printf("  %s, account %s: first page\n", qPrintable(list), qPrintable(h.account));
                    bench::explainStatement(conn, firstPage(conn, spec), true);
                }
                p.refresh();
                whole.refresh();
                measure("next page", [&] { return p.firstPage() && p.nextPage(); },
                        {page + " ORDER BY b.spid LIMIT 100",
                         page + QStringLiteral(" AND b.spid > %1 ORDER BY b.spid LIMIT 100").arg(firstSpid + 99)},
                        [&] { return whole.firstPage() && whole.nextPage(); });
                measure("last page", [&] { return p.lastPage(); },
                        {page + QStringLiteral(" AND b.spid <= %1 ORDER BY b.spid DESC LIMIT 100").arg(h.lastSpid)},
                        [&] { return whole.lastPage(); });
            }
    }
    std::printf("%-9s %-52s %12s %12s %7s %12s %6s %6s %10s %7s %12s %12s\n", "engine", "step (microseconds)", "ours small",
                "ours large", "growth", "bare large", "ratio", "ratio s", "page large", "x page", "whole small", "whole large");
    for (const Step& s : steps)
        std::printf("%-9s %-52s %12.0f %12.0f %7.2f %12.0f %6.2f %6.2f %10.0f %7.2f %12.0f %12.0f\n", qPrintable(e), qPrintable(s.what),
                    s.ours[0], s.ours[1], s.ours[1] / qMax(1.0, s.ours[0]), s.bare[1], s.ours[1] / qMax(1.0, s.bare[1]),
                    s.ours[0] / qMax(1.0, s.bare[0]), s.page[1], s.ours[1] / qMax(1.0, s.page[1]), s.whole[0], s.whole[1]);
    return 0;
}
