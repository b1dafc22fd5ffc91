// The sales reports over a large sales history (default 10,000,000 lines in
// a store of 100,000 products and 100,000 customers, made once per database):
// the sales lines of the last full month as the screen opens them (count and
// totals, first page), a late page and one customer's lines; the customer
// list's opening and a late page; the profit report's month; each through
// ListPager as its screen pages it, beside the bare indexed, grouped and
// ranged statements of the same rows and sums. Each opening also in the two
// parts its screen has (the first page at once, the count and totals after),
// and every step beside one page of the report's own rows read by an index.
// `--part customers` measures the customer list alone, on two stores of its
// own: one where few customers have bought and one where most have.
//   bench_salesreports --engine sqlite|postgres [--folder DIR] [--lines N] [--explain] [--store-only]
//                      [--part customers [--few-lines N] [--most-lines N]]
#include "BenchEnv.h"
#include "SalesHistory.h"
#include "StoreGenerator.h"
#include "ReportSteps.h"
#include "data/ServerTime.h"
#include "reports/SalesByCustomer.h"
#include "reports/SalesLines.h"
#include "reports/SalesProfit.h"

namespace {
constexpr int kWarm = 6;  // runs before the measured ones: pages, caches, the server's plan cache
constexpr int kRuns = 7;

double bare(const QStringList& sqls) { return bench::bareStatements(sqls, kWarm, kRuns); }
double ours(const std::function<bool()>& fn) { return bench::oursTimed(fn, kWarm, kRuns); }
const bench::Timing kTiming{ours, bare};

// The SQL of one page of `table`'s rows of the account from half-way along `key`.
QString indexedPageSql(CAdoConn& conn, const QString& table, const QString& key, const QString& where = QString())
{
    const qint64 last = conn.Scalar(Sql(QStringLiteral("SELECT max(%1) FROM dian.%2 WHERE userid=:userid%3").arg(key, table, where))).toLongLong();
    return QStringLiteral("SELECT * FROM dian.%1 WHERE userid=%2%3 AND %4 > %5 ORDER BY %4 LIMIT 100")
        .arg(table, theApp.m_strUserId, where, key)
        .arg(last / 2);
}

// Our step and the indexed page in turn (bench::inTurn): a page costs well
// under a millisecond, and the load moves more between two steps timed
// apart than a page's own cost does.
void inTurns(const QString& e, const QString& what, const std::function<bool()>& fn, const QString& pageSql)
{
    const auto [mine, theirs] = bench::inTurn(fn, pageSql, kWarm, kRuns * 3);
    bench::report(e, what + QStringLiteral(", in turns with the indexed page"), mine, theirs, 0);
}

// One page of `table`'s rows of the account from half-way along `key`.
double indexedPage(CAdoConn& conn, const QString& e, const QString& list, const QString& table, const QString& key, const QString& where = QString())
{
    return bench::indexedPage(kTiming, e, list, indexedPageSql(conn, table, key, where));
}

// The lines' columns with their joins, as a hand-written statement reads them.
const char* kLinesSelect =
    "SELECT a.xsmxid, a.lei, a.bianhao, g.danwei, b.spming, b.bianma, b.huohao, h.quan, b.fguige, b.guige, b.chandi, "
    "b.danwei AS jldanwei, c.ming AS dian, d.ming AS jingshou, e.fangshi, f.cangku, a.xiaoshou, a.tuihuo, "
    "CASE WHEN a.tuihuo<>0 THEN -a.jine ELSE a.jine END AS jine, CASE WHEN a.tuihuo<>0 THEN -a.jine2 ELSE a.jine2 END AS jine2, "
    "a.shijian, a.beizhu, a.hong, a.jine AS jine_stored, a.jine2 AS jine2_stored "
    "FROM (SELECT * FROM dian.spxsmingxi a WHERE %1 ORDER BY a.xsmxid %2 LIMIT 100%3) a "
    "LEFT JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
    "LEFT JOIN dian.lei h ON h.userid=b.userid AND h.leiid=b.leiid "
    "LEFT JOIN dian.dian c ON c.userid=a.userid AND c.did=a.did "
    "LEFT JOIN dian.yuangong d ON d.userid=a.userid AND d.ygid=a.ygid1 "
    "LEFT JOIN dian.spxsfangshi e ON e.userid=a.userid AND e.fsid=a.fsid "
    "LEFT JOIN dian.cangku f ON f.userid=a.userid AND f.ckid=a.ckid "
    "LEFT JOIN dian.danwei g ON g.dwid=a.dwid AND (g.userid=a.userid OR g.dwid=0) ORDER BY a.xsmxid %2";

// The count and the four totals of the lines meeting `where`, the cash once per document.
QString bareTotals(const QString& where)
{
    return QStringLiteral(
               "SELECT count(*), sum(CASE WHEN hong=0 THEN xiaoshou ELSE 0 END), sum(CASE WHEN hong=0 THEN tuihuo ELSE 0 END), "
               "sum(CASE WHEN hong=0 THEN jine ELSE 0 END), sum(CASE WHEN hong=0 AND (lei IN ('零售单','零售退货单') OR nth=1) "
               "THEN jine2 ELSE 0 END) FROM (SELECT a.hong, a.lei, a.xiaoshou, a.tuihuo, "
               "CASE WHEN a.tuihuo<>0 THEN -a.jine ELSE a.jine END AS jine, CASE WHEN a.tuihuo<>0 THEN -a.jine2 ELSE a.jine2 END AS jine2, "
               "row_number() OVER (PARTITION BY a.lei, a.bianhao ORDER BY a.xsmxid) AS nth FROM dian.spxsmingxi a WHERE %1) t")
        .arg(where);
}
// The customer list of the account: count and totals over every customer's
// lines, and a page of customers with their sums, beside the grouped sums of
// the same customers' lines by hand; each step also beside one page of the
// customers' totals rows read by their index. `list` names the steps.
void customerSteps(CAdoConn& conn, const QString& e, const QString& list)
{
    ListPager customers(conn);
    customers.setSpec(salesbycustomer::spec(100));
    const QString net = QStringLiteral("CASE WHEN a.tuihuo<>0 THEN -a.jine ELSE a.jine END");
    const QString allTotals =
        QStringLiteral("SELECT count(DISTINCT a.dwid), sum(a.xiaoshou), sum(a.tuihuo), sum(%1) FROM dian.spxsmingxi a "
                       "JOIN dian.danwei b ON b.userid=a.userid AND b.dwid=a.dwid WHERE a.userid=%2 AND a.hong=0 AND b.lei='客户'")
            .arg(net, theApp.m_strUserId);
    // The page's customers with their sums, grouped over the page's range of ids.
    const auto pageOf = [&](const ListPager& p) {
        const qint64 lo = p.rows().first()[p.columnIndex("dwid")].toLongLong();
        const qint64 hi = p.rows().last()[p.columnIndex("dwid")].toLongLong();
        return QStringLiteral("SELECT b.dwid, b.danwei, b.lianxiren, b.tel, b.dizhi, sum(a.xiaoshou), sum(a.tuihuo), sum(%1) "
                              "FROM dian.danwei b JOIN dian.spxsmingxi a ON a.userid=b.userid AND a.dwid=b.dwid AND a.hong=0 "
                              "WHERE b.userid=%2 AND b.lei='客户' AND b.dwid BETWEEN %3 AND %4 "
                              "GROUP BY b.dwid, b.danwei, b.lianxiren, b.tel, b.dizhi ORDER BY b.dwid")
            .arg(net, theApp.m_strUserId).arg(lo).arg(hi);
    };
    customers.refresh();
    // The floor: one page of the customers' totals rows by their index.
    const QString totalsPage = indexedPageSql(conn, "dwxiaoshou", "dwid");
    const double partners = bench::indexedPage(kTiming, e, list, totalsPage);
    bench::openingSteps(kTiming, e, list + ": opening (count, totals, first page)", list + ": opening", customers, conn,
                        allTotals, pageOf(customers), partners);
    std::printf("  (%lld of %lld customers with lines, %d pages)\n", customers.rowCount(),
                conn.Scalar(Sql("SELECT count(*) FROM dian.danwei WHERE userid=:userid AND lei='客户'")).toLongLong(), customers.pages());
    // The page buttons go to the last page, or one page on from where the list stands.
    customers.lastPage();
    bench::report(e, list + ": the last page", ours([&] { return customers.lastPage(); }), bare({pageOf(customers)}), partners);
    // Page turns from three quarters in: each run goes one page on.
    customers.goToPage(customers.pages() * 3 / 4);
    const double turn = ours([&] { return customers.nextPage(); });
    bench::report(e, list + ": the next page three quarters in", turn, bare({pageOf(customers)}), partners);
    // The first and last page and the turns again, each in turns with the
    // indexed page of customers.
    inTurns(e, list + ": the first page", [&] { return customers.readPage(0); }, totalsPage);
    customers.refresh();
    inTurns(e, list + ": the last page", [&] { return customers.lastPage(); }, totalsPage);
    customers.goToPage(customers.pages() / 2);
    inTurns(e, list + ": the next page from half-way", [&] { return customers.nextPage(); }, totalsPage);

}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const qint64 lines = env.arg("--lines", "10000000").toLongLong();
    CAdoConn conn;
    QString error;
    storegen::Sizes sizes;
    sizes.products = 100000;
    sizes.customers = 100000;
    sizes.suppliers = 1000;
    sizes.employees = 50;
    const auto progress = [](const QString& line) { std::printf("%s\n", qPrintable(line)), std::fflush(stdout); };
    // The store of the signed-in account, with `n` sales lines.
    const auto store = [&](qint64 n) {
        bool reused = false, salesReused = false;
        if (storegen::prepare(conn, &error) && storegen::generateOnce(conn, sizes, &reused, &error, progress)
            && storegen::addSalesHistory(conn, n, &salesReused, &error, progress))
            return true;
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return false;
    };
    const QString e = env.engineName();
    const QString part = env.arg("--part", "all");  // all, or customers alone
    if (part == QLatin1String("customers")) {
        // The customer list where few customers have bought and where most
        // have, each in a store of its own (a folder under --folder, a
        // database of the server: the engine's statistics are a store's):
        // the customers in turn buy in six documents of ten, so 100,000
        // lines (--few-lines) reach about a quarter of the 100,000 customers
        // and 1,000,000 (--most-lines) about two thirds, as many as
        // 10,000,000 do.
        struct Shape {
            QString store, list;
            qint64 lines;
        };
        const QList<Shape> shapes{
            {QStringLiteral("customers_few"), QStringLiteral("customers, few bought"), env.arg("--few-lines", "100000").toLongLong()},
            {QStringLiteral("customers_most"), QStringLiteral("customers, most bought"), env.arg("--most-lines", "1000000").toLongLong()}};
        for (const Shape& s : shapes) {
            if (!env.openStore(s.store) || !store(s.lines))
                return 1;
            if (!bench::storeOnly())
                customerSteps(conn, e, s.list);
        }
        Database::closeAll();
        return 0;
    }
    if (!store(lines))
        return 1;
    if (bench::storeOnly())
        return 0;
    const QString user = theApp.m_strUserId;

    // The last full month.
    const QDate first = servertime::now(conn).date().addMonths(-1);
    saleslines::Scope scope;
    scope.period = dialect::Period::month(first.year(), first.month());
    const QString month = QStringLiteral("a.userid=%1 AND a.hong<>2 AND a.shijian >= '%2' AND a.shijian < '%3'")
                              .arg(user, scope.period->from, scope.period->toExclusive);
    ListPager pager(conn);
    pager.setSpec(saleslines::spec(100, scope));
    if (part == QLatin1String("all")) {
        const double lines = indexedPage(conn, e, "sales lines", "spxsmingxi", "xsmxid");
        bench::firstOpening(kTiming, e, "sales lines: a month", pager, conn,
                            QString::fromLatin1(kLinesSelect).arg(month, QString(), QString()), lines);
        bench::openingSteps(kTiming, e, "sales lines: a month's opening (count, totals, first page)", "sales lines: a month", pager,
                            conn, bareTotals(month), QString::fromLatin1(kLinesSelect).arg(month, QString(), QString()), lines);
        std::printf("  (%lld lines in the month, %d pages)\n", pager.rowCount(), pager.pages());
        bench::report(e, "sales lines: the month's last page", ours([&] { return pager.lastPage(); }),
                      bare({QString::fromLatin1(kLinesSelect).arg(month, QStringLiteral("DESC"), QString())}), lines);
        const int late = pager.pages() * 3 / 4;
        bench::report(e, "sales lines: a page three quarters in", ours([&] { return pager.goToPage(late); }),
                      bare({QString::fromLatin1(kLinesSelect)
                                .arg(month, QString(), QStringLiteral(" OFFSET %1").arg(qint64(late) * 100))}), lines);

        // One customer's lines over all times, handed over by the customer report.
        const qint64 dwid = conn.Scalar(Sql("SELECT min(dwid) FROM dian.danwei WHERE userid=:userid AND lei='客户'")).toLongLong() + 4321;
        ReportRequest r;
        r.tag = QStringLiteral("danwei");
        r.dwid = dwid;
        ListFilter f;
        saleslines::handOverFilter(r, &f);
        ListPager customer(conn);
        customer.setSpec(saleslines::spec(100));
        customer.setFilter(f);
        const QString own = QStringLiteral("a.userid=%1 AND a.hong<>2 AND a.dwid=%2").arg(user).arg(dwid);
        bench::openingSteps(kTiming, e, "sales lines: one customer (count, totals, first page)", "sales lines: one customer", customer,
                            conn, bareTotals(own), QString::fromLatin1(kLinesSelect).arg(own, QString(), QString()), lines);
        std::printf("  (%lld lines of the customer)\n", customer.rowCount());
    }

    customerSteps(conn, e, QStringLiteral("customers"));

    // The profit report of the last full month.
    salesprofit::Scope profitScope;
    profitScope.period = scope.period;
    ListPager profit(conn);
    profit.setSpec(salesprofit::spec(100, profitScope));
    const QString profitMonth = QStringLiteral("a.userid=%1 AND a.hong<>2 AND a.shijian >= '%2' AND a.shijian < '%3'")
                                    .arg(user, scope.period->from, scope.period->toExclusive);
    const double costs = indexedPage(conn, e, "profit", "spxschengben", "xscbid");
    const QString profitPage =
        QStringLiteral("SELECT a.xscbid, a.bianhao, a.lei, b.ming, c.spming, c.bianma, c.huohao, d.quan, c.fguige, "
                       "c.guige, c.chandi, c.danwei, a.jine, a.jinjia, a.maoli, a.maolilv, e.ming, a.shijian, a.beizhu, a.hong "
                       "FROM (SELECT * FROM dian.spxschengben a WHERE %1 ORDER BY a.xscbid LIMIT 100) a "
                       "LEFT JOIN dian.dian b ON b.userid=a.userid AND b.did=a.did "
                       "LEFT JOIN dian.shangpin c ON c.userid=a.userid AND c.spid=a.spid "
                       "LEFT JOIN dian.lei d ON d.userid=c.userid AND d.leiid=c.leiid "
                       "LEFT JOIN dian.yuangong e ON e.userid=a.userid AND e.ygid=a.ygid ORDER BY a.xscbid")
            .arg(profitMonth);
    bench::firstOpening(kTiming, e, "profit: a month", profit, conn, profitPage, costs);
    bench::openingSteps(kTiming, e, "profit: a month's opening (count, totals, first page)", "profit: a month", profit, conn,
                        QStringLiteral("SELECT count(*), sum(CASE WHEN a.hong=0 THEN a.jine ELSE 0 END), "
                                       "sum(CASE WHEN a.hong=0 THEN a.jinjia ELSE 0 END), sum(CASE WHEN a.hong=0 THEN a.maoli ELSE 0 END) "
                                       "FROM dian.spxschengben a WHERE %1").arg(profitMonth),
                        profitPage, costs);
    std::printf("  (%lld cost rows in the month)\n", profit.rowCount());
    Database::closeAll();
    return 0;
}
