// The product sales status report on a generated store (default 1,000,000
// products), every product with a statistics row over all stores and one in
// one of two stores, through ListPager with the report's own spec as its
// screen pages it: opening (count, totals and first page) over all stores, a
// top category's subtree, one store, and one store with the subtree, each
// also in the two parts its screen has (the first page at once, the count
// and totals after), and the next page from the middle. Each beside the bare
// indexed statements that read the same rows (literal values) and beside one
// page of the report's own rows (the statistics rows) read by their index.
//   bench_salestotals --engine sqlite|postgres [--folder DIR] [--products N] [--explain]
// A store already in the folder (SQLite) or on the server (PostgreSQL, see
// MIRL_BENCH_PGDIR in bench/run.sh) is used as it is; statistics rows are
// added when the account has none.
#include "BenchStore.h"
#include "ReportSteps.h"
#include "data/Dialect.h"
#include "masterdata/ProductList.h"
#include "reports/SalesStatus.h"

namespace {
constexpr int kWarm = 6;  // runs before the measured ones: pages, caches, the server's plan cache
constexpr int kRuns = 9;

double bare(const QStringList& sqls) { return bench::bareStatements(sqls, kWarm, kRuns); }
double ours(const std::function<bool()>& fn) { return bench::oursTimed(fn, kWarm, kRuns); }
const bench::Timing kTiming{ours, bare};

// Statistics as the sales postings leave them: every product sold over all
// stores, and in one of two stores each.
bool addStatistics(bench::Env& env, CAdoConn& conn, qint64* store1, qint64* store2)
{
    const QString u = theApp.m_strUserId;
    auto storeNamed = [&](const QString& name) {
        qint64 did = conn.Scalar(Sql("SELECT min(did) FROM dian.dian WHERE userid=:userid AND ming=:m").bind("m", name)).toLongLong();
        if (did == 0)
            did = conn.Insert("dian.dian", {{"userid", u}, {"ming", name}}, "did");
        return did;
    };
    *store1 = storeNamed(QStringLiteral("测试一店"));
    *store2 = storeNamed(QStringLiteral("测试二店"));
    if (conn.Scalar(Sql("SELECT count(*) FROM dian.spxs WHERE userid=:userid")).toLongLong() > 0)
        return true;
    const QString shu = "(1 + spid % 17)", jine = "(1 + spid % 17) * (3 + spid % 11)";
    return env.exec("BEGIN")
        && env.exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) SELECT userid, spid, %1, "
                                   "3 + spid % 11, %2 FROM dian.shangpin WHERE userid=%3")
                        .arg(shu, jine, u))
        && env.exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) SELECT userid, spid, "
                                   "CASE WHEN spid % 2 = 0 THEN %1 ELSE %2 END, %3, 3 + spid % 11, %4 FROM dian.shangpin "
                                   "WHERE userid=%5")
                        .arg(*store1).arg(*store2).arg(shu, jine, u))
        && env.exec("COMMIT") && env.exec("ANALYZE");
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    // The products alone: this report reads no documents.
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "1000000").toLongLong();
    sizes.documents = sizes.movements = 0;
    sizes.suppliers = sizes.customers = 10;
    CAdoConn conn;
    QString error;
    QElapsedTimer load;
    load.start();
    bool reused = false;
    qint64 store1 = 0, store2 = 0;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)
        || !addStatistics(env, conn, &store1, &store2)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString u = theApp.m_strUserId;
    std::printf("%s: %lld products %s, statistics ready in %.0f s\n", qPrintable(e), sizes.products,
                reused ? "found" : "generated", load.elapsed() / 1000.0);

    const QString quan = conn.Scalar(Sql("SELECT quan FROM dian.lei WHERE userid=:userid AND jishu=1 ORDER BY leiid")).toString();
    const QString below = "'" + dialect::prefixPattern(quan + "/") + "'" + dialect::kEscape;
    const QString subtree = QStringLiteral(" AND b.leiid IN (SELECT leiid FROM dian.lei WHERE userid=%1 AND (quan='%2' OR quan LIKE %3))")
                                .arg(u, QString(quan).replace("'", "''"), below);
    const QString columns = "SELECT b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, b.danwei, "
                            "a.shu, a.junjia, a.jine ";
    struct Step {
        QString name;
        qint64 did;
        bool category;
    };
    const qint64 middle = conn.Scalar(Sql("SELECT max(spid) FROM dian.spxs WHERE userid=:userid")).toLongLong() / 2;
    const double all = bench::indexedPage(kTiming, e, "sales status, all stores",
                                          QStringLiteral("SELECT * FROM dian.spxs WHERE userid=%1 AND spid > %2 ORDER BY spid LIMIT 100").arg(u).arg(middle));
    const double one = bench::indexedPage(kTiming, e, "sales status, one store",
                                          QStringLiteral("SELECT * FROM dian.spxsdian WHERE userid=%1 AND did=%2 AND spid > %3 ORDER BY spid LIMIT 100")
                                              .arg(u).arg(store1).arg(middle));
    for (const Step& s : {Step{"all stores: open", 0, false}, Step{QStringLiteral("all stores: category \"%1\"").arg(quan), 0, true},
                          Step{"one store: open", store1, false},
                          Step{QStringLiteral("one store: category \"%1\"").arg(quan), store1, true}}) {
        const QString figures = s.did ? QStringLiteral("dian.spxsdian a ON a.userid=b.userid AND a.spid=b.spid AND a.did=%1").arg(s.did)
                                      : QStringLiteral("dian.spxs a ON a.userid=b.userid AND a.spid=b.spid");
        const QString from = "FROM dian.shangpin b JOIN " + figures
            + " JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid WHERE b.userid=" + u
            + (s.category ? subtree : QString());
        ListPager p(conn);
        p.setSpec(salesstatus::spec(100, s.did));
        if (s.category)
            p.setFilter(productlist::categoryFilter(quan, QStringLiteral("b.leiid")));
        p.refresh();
        const double indexed = s.did ? one : all;
        bench::openingSteps(kTiming, e, QStringLiteral("sales status, %1 (%2 rows)").arg(s.name).arg(p.rowCount()),
                            QStringLiteral("sales status, %1").arg(s.name), p, conn,
                            "SELECT count(*), COALESCE(sum(a.shu),0), COALESCE(sum(a.jine),0) " + from,
                            columns + from + " ORDER BY b.spid LIMIT 100", indexed);
        if (s.category)
            continue;
        p.goToPage(p.pages() / 2);
        const qint64 edge = p.rows().isEmpty() ? 0 : p.rows().last()[p.columnIndex("spid")].toLongLong();
        // Each run a page further on, beside the bare page after the middle.
        bench::report(e, QStringLiteral("sales status, %1: next page from the middle").arg(s.name.section(':', 0, 0)),
                      ours([&] { return p.nextPage(); }),
                      bare({columns + from + QStringLiteral(" AND b.spid > %1 ORDER BY b.spid LIMIT 100").arg(edge)}), indexed);
    }
    return 0;
}
