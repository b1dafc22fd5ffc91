// The finance books on a large ledger (default 1,000,000 bookings of one
// account over two years, and 10,000 of each of four others): the income and
// expense statement for the current month and for a range of two partial
// months around a whole one, beside the bare aggregate queries of the same
// figures from the bookings alone (the bookings summed by direction and code
// for the period and for all time, and the accounts with their openings: the
// statement's own queries before it read the monthly summary), and the account ledger's
// first page and a page half-way through, through ListPager as the screen
// pages it, beside the bare indexed page of the same rows and beside the
// page of the bookings alone read by their key. Run at two --bookings to see
// how a page grows with the account's history. The ledger's opening also in
// the two parts its screen has (the first page at once, the count after);
// each step beside one page of the report's own rows read by an index (the
// statement's: the accounts; the ledger's: the account's bookings).
//   bench_financebooks --engine sqlite|postgres [--folder DIR] [--bookings N] [--days N] [--explain]
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "ReportSteps.h"
#include "data/ServerTime.h"
#include "documents/Bookings.h"
#include "reports/FinanceBooks.h"

namespace {
constexpr int kWarm = 3;
constexpr int kRuns = 9;

double bare(const QStringList& sqls) { return bench::bareStatements(sqls, kWarm, kRuns); }
double ours(const std::function<bool()>& fn) { return bench::oursTimed(fn, kWarm, kRuns); }
const bench::Timing kTiming{ours, bare};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const qint64 n = env.arg("--bookings", "1000000").toLongLong();
    CAdoConn conn;
    QString error;
    if (!storegen::prepare(conn, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    const QString e = env.engineName();
    const QString user = theApp.m_strUserId;
    // The accounts and their bookings, made once per database: the big
    // account's and the four others' interleaved, spread evenly over `days`
    // back from now and written in the order of their times, as postings
    // write them (a booking takes the time of its posting and the next key),
    // so that the keys of a day's bookings lie together.
    const qint64 days = env.arg("--days", "730").toLongLong();
    const qint64 total = n + 40000;
    const Sql madeAs("SELECT count(*) FROM dian.mingxi WHERE userid=:userid AND km_bianhao='S002'");
    const bool inKeyOrder = conn.Scalar(Sql("SELECT CASE WHEN (SELECT shijian FROM dian.mingxi WHERE userid=:userid ORDER BY mxid DESC LIMIT 1) "
                                            "= (SELECT max(shijian) FROM dian.mingxi WHERE userid=:userid) THEN 1 ELSE 0 END")).toInt() == 1;
    const bool spanned = conn.Scalar(Sql("SELECT count(DISTINCT km_bianhao) FROM dian.mingxi WHERE userid=:userid AND shijian < :t")
                                         .bind("t", servertime::now(conn).addDays(-days + 2).toString(dialect::kTimeFormat))).toInt() > 0;
    if (conn.Scalar(madeAs).toLongLong() != n || !inKeyOrder || !spanned) {
        QElapsedTimer t;
        t.start();
        env.exec("DELETE FROM dian.mingxi WHERE userid=" + user);
        env.exec("DELETE FROM dian.kemu WHERE userid=" + user);
        env.exec("DELETE FROM dian.jianfanwei WHERE userid=" + user);
        env.exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES (" + user + ", '收入', 'S002', '其他收入', '', '应收', 0), ("
                 + user + ", '收入', 'S001', '销售收入', '', '应收', 0), (" + user + ", '支出', 'Z001', '进货支出', '', '应付', 0), ("
                 + user + ", '支出', 'Z002', '其他支出', '', '应付', 0), (" + user + ", '支出', 'Z003', '费用', '', '应付', 0)");
        // Booking i of `total` at (total - i) steps of `days` / `total` back
        // from now; 40,000 of them, evenly apart, are the four small
        // accounts' (10,000 each: where i * 40,000 / total steps up), the
        // rest the big account's; a booking in 50 reversed.
        const QString i = QStringLiteral("CAST(c.i AS BIGINT)");
        const QString seconds = QStringLiteral("((%1 - %2) * %3 / %1)").arg(total).arg(i).arg(days * 86400);
        const QString time = env.postgres ? QStringLiteral("now() - %1 * interval '1 second'").arg(seconds)
                                          : QStringLiteral("datetime('now', 'localtime', '-' || %1 || ' seconds')").arg(seconds);
        const QString step = QStringLiteral("(%1 * 40000 / %2)").arg(i).arg(total);
        const QString stepBefore = QStringLiteral("((%1 - 1) * 40000 / %2)").arg(i).arg(total);
        const QString code = QStringLiteral("CASE WHEN %1 = %2 THEN 'S002' "
                                            "ELSE (CASE %1 % 4 WHEN 0 THEN 'S001' WHEN 1 THEN 'Z001' WHEN 2 THEN 'Z002' ELSE 'Z003' END) END")
                                 .arg(step, stepBefore);
        const QString direction = QStringLiteral("CASE WHEN %1 IN ('S002', 'S001') THEN '收入' ELSE '支出' END");
        const bool made = env.exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %1), "
                                                  "b(i, code) AS (SELECT i, %2 FROM c) "
                                                  "INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, shijian, beizhu) "
                                                  "SELECT %3, %4, 'FK-' || c.i, '付款单', c.code, 1, (c.i % 1000) / 10.0, "
                                                  "CASE WHEN c.i % 50 = 0 THEN 1 ELSE 0 END, %5, '' FROM b c ORDER BY c.i")
                                       .arg(total)
                                       .arg(code, user, direction.arg(QStringLiteral("c.code")), time));
        if (!made || conn.Scalar(madeAs).toLongLong() != n) {
            std::fprintf(stderr, "bookings: %lld of the big account made, %lld asked\n", conn.Scalar(madeAs).toLongLong(), n);
            return 1;
        }
        if (!bookings::rebuild(conn, &error)) {
            std::fprintf(stderr, "summary: %s\n", qPrintable(error));
            return 1;
        }
        env.exec(env.postgres ? "ANALYZE dian.mingxi" : "ANALYZE");
        if (env.postgres)
            env.exec("ANALYZE dian.mingxiyue, dian.mingxiri");
        std::printf("%s: %lld bookings of one account and 40,000 of four others over %lld days made in %.0f s\n", qPrintable(e), n, days,
                    t.elapsed() / 1000.0);
    }

    const QDate today = servertime::now(conn).date();
    const financebooks::LedgerPeriod month = financebooks::LedgerPeriod::ofMonth(today.year(), today.month());
    QList<financebooks::StatementRow> rows;
    const double accounts = bench::indexedPage(kTiming, e, "statement",
                                               "SELECT * FROM dian.kemu WHERE userid=" + user + " AND kmid > 0 ORDER BY kmid LIMIT 100");
    // The statement of a period beside its figures summed from the bookings alone.
    const auto statement = [&](const char* what, const dialect::Period& period) {
        const QString range = QStringLiteral("shijian >= '%1' AND shijian < '%2'").arg(period.from, period.toExclusive);
        bench::report(e, what, ours([&] { return financebooks::statement(conn, period, &rows, &error); }),
                      bare({"SELECT shouzhi, km_bianhao, sum(jine) FROM dian.mingxi WHERE userid=" + user + " AND hong=0 AND " + range
                                + " GROUP BY shouzhi, km_bianhao",
                            "SELECT shouzhi, km_bianhao, sum(jine) FROM dian.mingxi WHERE userid=" + user + " AND hong=0 GROUP BY shouzhi, km_bianhao",
                            "SELECT a.kmid, a.bianhao, a.shuxing, a.kemu, a.lei, q.jine FROM dian.kemu a LEFT JOIN (SELECT kmid, sum(jine) AS jine "
                            "FROM dian.qckemu WHERE userid=" + user + " GROUP BY kmid) q ON q.kmid=a.kmid WHERE a.userid=" + user + " ORDER BY a.kmid"}),
                      accounts);
    };
    statement("statement, current month", month.range);
    // Two partial months around a whole one: the 20th two months back to the 10th of this month.
    const QDate first(today.year(), today.month(), 1);
    statement("statement, range of 20th two months back to the 10th",
              dialect::Period::days(first.addMonths(-2).addDays(19), first.addDays(9)));

    // The ledger of the big account over its two years, paged as the screen pages it.
    const financebooks::LedgerPeriod all = financebooks::LedgerPeriod::ofDays(today.addYears(-3), today);
    ListPager pager(conn);
    pager.setSpec(financebooks::accountLedger(QStringLiteral("S002")));
    pager.setFilter(financebooks::ledgerFilter(conn, QStringLiteral("S002"), all));
    const QString page = QStringLiteral("SELECT a.mxid, a.shouzhi, a.bianhao, a.lei, b.kemu, c.ming, a.jine, a.shijian, a.beizhu, a.hong "
                                        "FROM dian.mingxi a JOIN dian.kemu b ON b.bianhao=a.km_bianhao AND b.userid=a.userid "
                                        "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid AND c.userid=a.userid "
                                        "WHERE a.userid=%1 AND a.km_bianhao='S002' AND a.shijian >= '%2' AND a.shijian < '%3'%4 ORDER BY a.mxid LIMIT 100")
                             .arg(user, all.range.from, all.range.toExclusive);
    const qint64 lastBooking = conn.Scalar(Sql("SELECT max(mxid) FROM dian.mingxi WHERE userid=:userid AND km_bianhao='S002'")).toLongLong();
    const double bookings = bench::indexedPage(
        kTiming, e, "account ledger",
        QStringLiteral("SELECT * FROM dian.mingxi WHERE userid=%1 AND km_bianhao='S002' AND mxid > %2 ORDER BY mxid LIMIT 100").arg(user).arg(lastBooking / 2));
    bench::openingSteps(kTiming, e, "account ledger: opening (count and first page)", "account ledger: opening", pager, conn,
                        QStringLiteral("SELECT count(*) FROM dian.mingxi a WHERE a.userid=%1 AND a.km_bianhao='S002' AND a.shijian >= '%2' AND a.shijian < '%3'")
                            .arg(user, all.range.from, all.range.toExclusive),
                        page.arg(QString()), bookings);
    // What the screen reads once more on opening: the keys the period's bookings lie between.
    bench::report(e, "  the period's keys (once an opening)", ours([&] {
                      return !financebooks::ledgerFilter(conn, QStringLiteral("S002"), all).where.isEmpty();
                  }),
                  0);
    const int middle = pager.pages() / 2;
    pager.goToPage(middle);
    const qint64 edge = pager.rows().isEmpty() ? 0 : pager.rows().last()[pager.columnIndex("mxid")].toLongLong();
    const double next = ours([&] { return pager.nextPage(); });
    bench::report(e, "account ledger: next page half-way", next, bare({page.arg(QStringLiteral(" AND a.mxid > %1").arg(edge))}), bookings);
    // The same pages with the period's condition alone, as before the keys
    // were bound: SQLite then plans them on the store's statistics.
    ListPager plain(conn);
    plain.setSpec(financebooks::accountLedger(QStringLiteral("S002")));
    plain.setFilter(financebooks::periodFilter(all));
    bench::report(e, "  the period alone: opening", ours([&] { return plain.refresh(); }), 0);
    plain.goToPage(middle);
    bench::report(e, "  the period alone: next page half-way", ours([&] { return plain.nextPage(); }), next);
    // The floor: the same 100 bookings alone, read by the key of the account's bookings.
    bench::report(e, "  beside the bookings alone by the key index", next,
                  bare({QStringLiteral("SELECT a.mxid, a.shouzhi, a.bianhao, a.lei, a.jine, a.shijian, a.beizhu, a.hong FROM dian.mingxi a "
                                       "WHERE a.userid=%1 AND a.km_bianhao='S002' AND a.mxid > %2 ORDER BY a.mxid LIMIT 100")
                            .arg(user)
                            .arg(edge)}));
    Database::closeAll();
    return 0;
}
