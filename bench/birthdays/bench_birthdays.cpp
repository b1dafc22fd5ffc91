// The birthday reminder's check over 1,000,000 members (--members N), solar
// and lunar birthdays spread over the year: the window worked out in the
// program and counted through the members' birthday index, beside the bare
// count of the same month-days written into the statement.
//   bench/run.sh bench_birthdays [--members N]
#include "BenchStore.h"
#include "data/AdoConn.h"
#include "data/UnitOfWork.h"
#include "members/Birthdays.h"
#include "members/Members.h"

namespace {
// Rounds run before the clock starts, then rounds timed. With 11 timings the median is the sixth
// of the sorted ones, a time really measured.
constexpr int kWarm = 5;
constexpr int kRuns = 11;

// Both sides of each comparison go through here, so the program's check and the bare count get the
// same warming and the same median.
double timed(const std::function<void()>& fn)
{
    for (int i = 0; i < kWarm; ++i)
        fn();
    return bench::medianMicros(kRuns, fn);
}

// n members of account 1: every 4th lunar, birthdays on every day of the year.
bool generate(CAdoConn& conn, qint64 n, qint64 hylid, QString* error)
{
    const bool pg = conn.engine() == Engine::PostgreSQL;
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i < %1) ").arg(n);
    const QString from = pg ? QStringLiteral("generate_series(1, %1) AS s(i)").arg(n) : QStringLiteral("s");
    // The month turns with every row and the day with every twelfth, so 360 rows in a row meet
    // each pairing of 12 months and 30 days once. Row 14 gives 1964-03-02. The date is put
    // together as text, so 02-30 occurs too.
    const QString birth = pg ? QStringLiteral("lpad(CAST(1950 + i % 60 AS TEXT), 4, '0') || '-' || lpad(CAST(1 + i % 12 AS TEXT), 2, '0') "
                                              "|| '-' || lpad(CAST(1 + (i / 12) % 30 AS TEXT), 2, '0')")
                             : QStringLiteral("printf('%04d-%02d-%02d', 1950 + i % 60, 1 + i % 12, 1 + (i / 12) % 30)");
    UnitOfWork uow(conn);
    // Both pieces go in through one arg call, which doesn't scan inserted text again. Chained
    // calls would take the %02d of SQLite's printf for place markers.
    if (!conn.ExecuteSQL(Sql(with + QStringLiteral("INSERT INTO dian.hy (userid, bianhao, hylid, ming, pinyin, dianhua, dizhi, zheng, "
                                                   "chusheng, nong, jine, yfjine, jifen, zuofei, beizhu) "
                                                   "SELECT CAST(:userid AS BIGINT), CAST(200000000 + i AS TEXT), :hylid, 'M' || CAST(i AS TEXT), "
                                                   "'', '', '', '', %1, CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END, 0, 0, 0, :v, '' FROM %2")
                                 .arg(birth, from))
                             .bind("hylid", hylid)
                             .bind("v", members::kValid))
        || !uow.commit()) {
        *error = conn.lastError();
        return false;
    }
    return true;
}

// The values as quoted SQL literals: 12-28 and 12-29 become '12-28', '12-29'. Quotes inside a
// value are not doubled, so it suits plain month-days only.
QString literalList(const QStringList& values)
{
    QStringList out;
    for (const QString& v : values)
        out << QLatin1Char('\'') + v + QLatin1Char('\'');
    return out.join(QStringLiteral(", "));
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    const qint64 n = env.arg("--members", "1000000").toLongLong();
    CAdoConn conn;
    QString error;
    if (!storegen::prepare(conn, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    // Only the shortfall is generated: with 400,000 members there and 1,000,000 wanted, 600,000
    // are added. A store that has enough is used as it stands.
    const qint64 have = conn.Scalar(Sql("SELECT count(*) FROM dian.hy WHERE userid=:userid")).toLongLong();
    const qint64 hylid = members::ensureCardType(conn, QStringLiteral("金卡"), &error);
    if (hylid <= 0 || (have < n && !generate(conn, n - have, hylid, &error))) {
        std::fprintf(stderr, "members: %s\n", qPrintable(error));
        return 1;
    }
    // Fresh statistics after the bulk insert, so that the planner knows the table's real size.
    // SQLite is given the whole attached database, PostgreSQL the one table.
    if (env.postgres)
        env.exec(QStringLiteral("ANALYZE dian.hy"));
    else
        env.exec(QStringLiteral("ANALYZE dian"));
    const QString e = env.engineName();
    // A fixed day keeps the window's month-days the same from run to run.
    const QDate today(2026, 12, 28);  // the window crosses the turn of the year
    for (const birthdays::Rule& r : {birthdays::Rule{birthdays::kToday, 0}, birthdays::Rule{birthdays::kBefore, 7},
                                     birthdays::Rule{birthdays::kAfter, 30}}) {
        qint64 found = 0;
        // Working out the window is part of our time; the bare statement gets its month-days
        // ready-made.
        const double ours = timed([&] { found = birthdays::count(conn, birthdays::condition(birthdays::window(r, today))); });
        const birthdays::Window w = birthdays::window(r, today);
        // Five characters from the sixth are the month and day: 1964-03-02 gives 03-02. Solar and
        // lunar members are each held against their own list.
        const QString bare = QStringLiteral("SELECT count(a.hyid) FROM dian.hy a JOIN dian.hylei b ON b.userid=a.userid AND "
                                            "b.hylid=a.hylid WHERE a.userid=1 AND ((a.nong=0 AND substr(a.chusheng,6,5) IN (%1)) "
                                            "OR (a.nong=1 AND substr(a.chusheng,6,5) IN (%2)))")
                                 .arg(literalList(w.solar), literalList(w.lunar));
        const double baseline = timed([&] { bench::readAll(bare); });
        bench::report(e, QStringLiteral("check %1 %2 (%3 of %4)").arg(r.tixing).arg(r.tian).arg(found).arg(n), ours, baseline);
    }
    return 0;
}
