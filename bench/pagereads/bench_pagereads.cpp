// A page of the product list read again where it stands: the list frame's
// re-read of the page on screen (after an edit, a delete, an import, a change
// made elsewhere: ListPager::refresh(page)) and its title click (the same
// page in a new order: ListPager::readPage(page)), at the first, the second,
// a middle and the last page, in key order and in name order. Each is
// printed beside what it is held to:
//   - a re-read: the count plus a page turn to that page;
//   - a title click at the first, second and last page: a page turn to that
//     page in the new order;
//   - a title click at a middle page: the engine's own cheapest statement
//     that finds that page in the new order (its keys by OFFSET over the
//     order's index, then its rows by key, literal values, prepared once;
//     on PostgreSQL the keys as an array, which it looks up by the key's
//     index).
// The turns, the count and that statement are printed as steps of their
// own, so that growth between two sizes (--results / --growth-from) shows
// for them too.
// The products are the store generator's (bench_lists' store without its
// history): names of a brand, a kind and a number, so that the name order
// differs from the key order.
//   bench_pagereads --engine sqlite|postgres [--products N] [--runs N]
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "controls/ListPager.h"
#include "masterdata/ProductList.h"

namespace {
struct Order {
    const char* name;  // "key", "name"
    QString expr;      // what the title sorts by
    QString sql;       // the bare statement's order
};

const Order kOrders[] = {{"key", QStringLiteral("a.spid"), QStringLiteral("a.spid")},
                         {"name", QStringLiteral("a.spming"), QStringLiteral("a.spming, a.spid")}};

// The pager shows page `page` in `order`, reached as a person reaches it.
void showPage(ListPager& p, const Order& order, int page)
{
    p.setSort(order.expr, false);
    p.refresh();
    p.goToPage(page);
}

// Places the pager where a page turn to `page` starts (the page before it,
// the second for the first page, the first for the last page's button) and
// returns that turn.
std::function<bool()> turnTo(ListPager& p, int page)
{
    if (page == 0) {
        p.goToPage(1);
        return [&p] { return p.firstPage(); };
    }
    if (page == p.pages() - 1) {
        p.firstPage();
        return [&p] { return p.lastPage(); };
    }
    p.goToPage(page - 1);
    return [&p] { return p.nextPage(); };
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const int runs = env.arg("--runs", "7").toInt();
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "1000000").toLongLong();
    CAdoConn conn;
    QString error;
    bool reused = false;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    // As a store's server keeps its tables: PostgreSQL's index-only scans
    // need the pages marked all-visible, which its autovacuum does in time.
    if (env.postgres && !reused)
        env.exec("VACUUM ANALYZE dian.shangpin");
    std::printf("%lld products %s\n", sizes.products, reused ? "found" : "generated");
    theApp.m_strUserId = "1";
    const ListSpec spec = productlist::spec(100);
    const QString e = env.engineName();
    ListPager p(conn);
    p.setSpec(spec);
    p.setPageSize(100);
    p.refresh();
    const int pages = p.pages();
    const QList<QPair<QString, int>> places = {{"first", 0}, {"second", 1}, {"middle", pages / 2}, {"last", pages - 1}};

    const double count = bench::oursTimed([&] { return ListPager::readCount(conn, p.countRequest()).ok; }, 1, runs);
    bench::report(e, "count", count, 0);
    for (const Order& order : kOrders) {
        const Order& other = &order == &kOrders[0] ? kOrders[1] : kOrders[0];
        for (const auto& [place, page] : places) {
            const QString at = QStringLiteral("%1 page, %2 order").arg(place, order.name);
            // The engine's cheapest way to the page in the new order.
            const QString bare =
                QStringLiteral("WITH k AS (SELECT spid FROM dian.shangpin WHERE userid=1 ORDER BY %1 LIMIT 100 OFFSET %2) "
                               "SELECT a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, a.danwei, a.chandi, "
                               "a.linshou, a.zhekou, a.chengjiao, a.huiyuanjia, a.pifajia FROM dian.shangpin a "
                               "LEFT JOIN dian.lei b ON b.userid=a.userid AND b.leiid=a.leiid "
                               "WHERE a.userid=1 AND a.spid %4 ORDER BY %3")
                    .arg(QString(order.sql).remove(QStringLiteral("a.")))
                    .arg(qint64(page) * 100)
                    .arg(order.sql)
                    .arg(env.postgres ? "= ANY(ARRAY(SELECT spid FROM k))" : "IN (SELECT spid FROM k)");
            // Prepared once, as the list keeps its own statements prepared.
            QSqlQuery bareQuery(Database::connection(Database::centralName()));
            bareQuery.setForwardOnly(true);
            bareQuery.prepare(bare);
            const auto readBare = [&] {
                bareQuery.exec();
                const int n = bareQuery.record().count();
                while (bareQuery.next())
                    for (int c = 0; c < n; ++c)
                        bareQuery.value(c);
            };
            // Each timed step starts from where a person would be (the
            // placing is not timed), and after a count of the list, as a
            // re-read counts first: every step then finds the engine's cache
            // as a step after other work finds it, not holding the very rows
            // the placing has just read.
            const auto afterCount = [&](const std::function<void()>& step) {
                ListPager::readCount(conn, p.countRequest());
                QElapsedTimer t;
                t.start();
                step();
                return t.nsecsElapsed() / 1000.0;
            };
            std::vector<double> turn, again, click, keys;
            for (int i = 0; i < runs + 1; ++i) {
                showPage(p, order, 0);
                const std::function<bool()> step = turnTo(p, page);
                turn.push_back(afterCount([&] { step(); }));
                const auto shown = p.rows();
                again.push_back(afterCount([&] { p.refresh(page); }));
                if (p.rows() != shown || p.page() != page)
                    std::fprintf(stderr, "%s: the re-read shows other rows\n", qPrintable(at));
                showPage(p, other, page);
                p.setSort(order.expr, false);
                click.push_back(afterCount([&] { p.readPage(page); }));
                if (p.rows() != shown || p.page() != page)
                    std::fprintf(stderr, "%s: the title click shows other rows\n", qPrintable(at));
                if (place == "middle")
                    keys.push_back(afterCount(readBare));
            }
            const auto median = [](std::vector<double> v) {
                v.erase(v.begin());  // the first round warms the statements
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            const double turned = median(turn);
            bench::report(e, "page turn to the " + at, turned, 0);
            bench::report(e, "re-read of the " + at + " (over count + turn)", median(again), count + turned);
            if (place != "middle") {
                bench::report(e, "title click to the " + at + " (over turn)", median(click), turned);
                continue;
            }
            bench::report(e, "keys by OFFSET, then rows, " + at, median(keys), 0);
            bench::report(e, "title click to the " + at + " (over keys by OFFSET)", median(click), median(keys));
        }
    }
    return 0;
}
