// The stock period summary on the generated store (default 1,000,000
// products, 10,000,000 movements over about two years, three warehouses):
// one month over all warehouses and in one, through ListPager with the
// screen's own spec: opening (count, totals and first page), the next page
// and the last page. Each beside the bare statements of the same figures
// with literal values: one grouped pass over the month's rows through the
// time index, the first and last rows joined by key, and for a product
// without a row in the month one indexed seek for its last row before it.
//   bench_stockperiod --engine sqlite|postgres [--folder DIR] [--months-back N]
#include "BenchStore.h"
#include "controls/ListPager.h"
#include "reports/StockPeriod.h"

namespace {
// Each opening reads the whole store: few runs.
constexpr int kWarm = 1;
constexpr int kRuns = 3;

double bare(const QStringList& sqls) { return bench::bareStatements(sqls, kWarm, kRuns); }
double ours(const std::function<bool()>& fn) { return bench::oursTimed(fn, kWarm, kRuns); }

// The figures of one month written out with literal values.
struct Bare {
    QString from, opening, closing;
};
Bare bareStatement(const QString& u, qint64 ckid, const dialect::Period& p)
{
    const QString wh = ckid ? QStringLiteral(" AND m.ckid=%1").arg(ckid) : QString();
    const QString level = ckid ? "kucun" : "kucun1";
    const QString last = QStringLiteral("FROM dian.spmingxi m WHERE p.spid IS NULL AND m.userid=b.userid AND m.spid=b.spid%1 "
                                        "AND m.hong=0 AND m.shijian < '%2' ORDER BY m.spmxid DESC LIMIT 1")
                             .arg(wh, p.from);
    const QString seek = Database::engine() == Engine::PostgreSQL
                             ? "LEFT JOIN LATERAL (SELECT m.kucun, m.kucun1 " + last + ") z ON TRUE"
                             : "LEFT JOIN dian.spmingxi z ON z.userid=b.userid AND z.spmxid=(SELECT m.spmxid " + last + ")";
    Bare b;
    b.from = QStringLiteral(
                 "FROM dian.shangpin b JOIN dian.kucun a ON a.userid=b.userid AND a.spid=b.spid "
                 "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid "
                 "LEFT JOIN (SELECT m.spid, SUM(m.ruku) AS ruku, SUM(m.chuku) AS chuku, MIN(m.spmxid) AS first_id, "
                 "MAX(m.spmxid) AS last_id FROM dian.spmingxi m WHERE m.userid=%1 AND m.hong=0%2 "
                 "AND m.shijian >= '%3' AND m.shijian < '%4' GROUP BY m.spid) p ON p.spid=b.spid "
                 "LEFT JOIN dian.spmingxi f ON f.userid=b.userid AND f.spmxid=p.first_id "
                 "LEFT JOIN dian.spmingxi l ON l.userid=b.userid AND l.spmxid=p.last_id "
                 "%5 ")
                 .arg(u, wh, p.from, p.toExclusive, seek);
    b.from += ckid ? QStringLiteral("LEFT JOIN dian.qcckkucun q ON q.userid=b.userid AND q.spid=b.spid AND q.ckid=%1 "
                                    "LEFT JOIN dian.cangku w ON w.userid=b.userid AND w.ckid=%1 ").arg(ckid)
                   : QStringLiteral("LEFT JOIN dian.qckucun q ON q.userid=b.userid AND q.spid=b.spid ");
    b.from += "WHERE b.userid=" + u;
    const QString fallBack = QStringLiteral("COALESCE(z.%1, q.kucun, 0)").arg(level);
    b.opening = ckid ? QStringLiteral("(CASE WHEN p.spid IS NULL THEN %1 ELSE f.kucun+f.chuku-f.ruku END)").arg(fallBack)
                     : QStringLiteral("(CASE WHEN p.spid IS NULL THEN %1 WHEN f.lei='调拨单' THEN f.kucun1 "
                                      "ELSE f.kucun1+f.chuku-f.ruku END)").arg(fallBack);
    b.closing = QStringLiteral("(CASE WHEN p.spid IS NULL THEN %1 ELSE l.%2 END)").arg(fallBack, level);
    return b;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Env env;
    if (!env.open())
        return 1;
    const storegen::Sizes sizes = bench::storeSizes(env);
    CAdoConn conn;
    QString error;
    bool reused = false;
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString u = theApp.m_strUserId;
    // A month in the middle of the history by default: most products have
    // no row in it, and rows after it.
    const QDate m = QDate::currentDate().addMonths(-env.arg("--months-back", "12").toInt());
    const dialect::Period month = dialect::Period::month(m.year(), m.month());
    const qint64 ckid = conn.Scalar(Sql("SELECT min(ckid) FROM dian.cangku WHERE userid=:userid")).toLongLong();
    const qint64 inMonth = conn.Scalar(Sql("SELECT count(*) FROM dian.spmingxi WHERE userid=:userid AND shijian >= :f "
                                           "AND shijian < :t").bind("f", month.from).bind("t", month.toExclusive))
                               .toLongLong();
    std::printf("%s: %lld products, %lld movements (%s); month %d-%02d holds %lld movements\n", qPrintable(e),
                sizes.products, sizes.movements, reused ? "found" : "generated", m.year(), m.month(), inMonth);

    for (const qint64 w : {qint64(0), ckid}) {
        const QString list = QStringLiteral("period summary, %1").arg(w ? "one warehouse" : "all warehouses");
        const Bare b = bareStatement(u, w, month);
        const QString sums = QStringLiteral("SELECT count(*), SUM(%1), SUM(%1*b.chengjiao), SUM(COALESCE(p.ruku,0)), "
                                            "SUM(COALESCE(p.chuku,0)), SUM(%2), SUM(%2*b.chengjiao) ")
                                 .arg(b.opening, b.closing)
                             + b.from;
        const QString page = QStringLiteral("SELECT b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, "
                                            "b.danwei, %1 AS cangku, %2 AS kucun1, %2*b.chengjiao AS jine1, "
                                            "COALESCE(p.ruku,0) AS ruku, COALESCE(p.chuku,0) AS chuku, %3 AS kucun2, "
                                            "%3*b.chengjiao AS jine2 ")
                                 .arg(w ? "w.cangku" : "''", b.opening, b.closing)
                             + b.from;
        const qint64 lastSpid = conn.Scalar(Sql("SELECT max(spid) FROM dian.kucun WHERE userid=:userid")).toLongLong();
        ListPager p(conn);
        p.setSpec(stockperiod::spec(100, w, month));
        bench::report(e, list + ": open (count + totals + first page)", ours([&] { return p.refresh(); }),
                      bare({sums, page + " ORDER BY b.spid LIMIT 100"}));
        p.firstPage();
        bench::report(e, list + ": next page", ours([&] { return p.firstPage() && p.nextPage(); }),
                      bare({page + " ORDER BY b.spid LIMIT 100", page + " AND b.spid > 100 ORDER BY b.spid LIMIT 100"}));
        bench::report(e, list + ": last page", ours([&] { return p.lastPage(); }),
                      bare({page + QStringLiteral(" AND b.spid <= %1 ORDER BY b.spid DESC LIMIT 100").arg(lastSpid)}));
    }
    return 0;
}
