/*
 * Fills the sales tables of an account from one number series: every column of line i, from
 * document and product to quantity, price and time, is an SQL expression over i, so the lines are
 * written by a few large statements instead of one posting each. addSalesHistory first learns the
 * key ranges of the master rows through keyRange and ensureRows, then inserts the lines, derives
 * the cost rows from them, and makes the customer totals last. An account that already holds
 * enough lines goes straight to the totals. The master data must be in place beforehand.
 */
#include "SalesHistory.h"
#include "StoreGenerator.h"

#include "data/Database.h"
#include "data/KeptDays.h"
#include "data/UnitOfWork.h"
#include "documents/CustomerSales.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace storegen {

namespace {
// The first key and the number of the account's rows of `table` meeting
// `where`; false unless their keys are consecutive.
bool keyRange(CAdoConn& conn, const QString& table, const QString& key, const QString& where, qint64* first, qint64* count)
{
    // One query gives the bounds and the number of rows. With no rows min and max are NULL, which
    // is why n is tested before lo is used.
    const CRecordset rs = conn.GetRecordSet(
        Sql(QStringLiteral("SELECT min(%1) AS lo, max(%1) AS hi, count(*) AS n FROM dian.%2 WHERE userid=:userid AND %3")
                .arg(key, table, where)));
    if (!rs.IsOpen() || rs.IsEOF() || rs.toInt("n") == 0)
        return false;
    *first = rs.toInt("lo");
    *count = rs.toInt("n");
    // Distinct keys are free of gaps exactly when the span equals the count: 5 to 9 with five rows
    // passes, 5 to 10 with five rows does not.
    return rs.toInt("hi") - *first + 1 == *count;
}

// Leaves rows that already have consecutive keys as they are, whatever their number and names, and
// otherwise inserts one row per name. The range is read again after the inserts, so the caller
// gets the real first key and count.
bool ensureRows(CAdoConn& conn, const QString& table, const QString& key, const QString& column, const QStringList& names,
                qint64* first, qint64* count)
{
    if (keyRange(conn, table, key, QStringLiteral("1=1"), first, count))
        return true;
    for (const QString& n : names)
        if (conn.Insert(QStringLiteral("dian.") + table, {{"userid", 0}, {column, n}}, key) == 0)
            return false;
    return keyRange(conn, table, key, QStringLiteral("1=1"), first, count);
}
}

bool addSalesHistory(CAdoConn& conn, qint64 lines, bool* reused, QString* error,
                     const std::function<void(const QString&)>& progress)
{
    QElapsedTimer clock;
    clock.start();
    // Reports the seconds since the start of the call, not those of the single step.
    const auto step = [&](const QString& what) {
        if (progress)
            progress(QStringLiteral("%1 (%2 s)").arg(what).arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    };
    // Returns false so that callers can write `return fail(...)`. It reads the connection's last
    // error, so it has to be called before another statement runs.
    const auto fail = [&](const QString& what) {
        *error = what + QStringLiteral(": ") + conn.lastError();
        return false;
    };
    // The totals by customer, made from the lines as the schema upgrade
    // makes them (also for a store generated before they were kept).
    const auto customerTotals = [&] {
        // A single total row is enough to count the totals as made; they are not compared with the
        // lines.
        if (conn.Scalar(Sql("SELECT count(*) FROM dian.dwxiaoshou WHERE userid=:userid")).toLongLong() > 0)
            return true;
        UnitOfWork uow(conn);
        QString why;
        if (!customersales::rebuild(conn, &why) || !uow.commit())
            return fail(QStringLiteral("totals by customer"));
        step(QStringLiteral("totals by customer"));
        return true;
    };
    *reused = conn.Scalar(Sql("SELECT count(*) FROM dian.spxsmingxi WHERE userid=:userid")).toLongLong() >= lines;
    if (*reused)
        return customerTotals();
    qint64 sp0, sps, cu0, cus, yg0, ygs, ck0, cks, did0, dids, fs0, fss;
    // The insert computes each foreign key as first + x % count without a join, so a gap in the
    // keys would give a key that belongs to no row. That is why non-consecutive keys stop the run
    // here.
    if (!keyRange(conn, "shangpin", "spid", "1=1", &sp0, &sps)
        || !keyRange(conn, "danwei", "dwid", QStringLiteral("lei='客户'"), &cu0, &cus)
        || !keyRange(conn, "yuangong", "ygid", "1=1", &yg0, &ygs) || !keyRange(conn, "cangku", "ckid", "1=1", &ck0, &cks))
        return fail(QStringLiteral("the account's store (consecutive products, customers, employees, warehouses)"));
    if (!ensureRows(conn, "dian", "did", "ming", {"总店", "分店1", "分店2", "分店3", "分店4"}, &did0, &dids)
        || !ensureRows(conn, "spxsfangshi", "fsid", "fangshi", {"现金", "刷卡"}, &fs0, &fss))
        return fail(QStringLiteral("stores and sale methods"));

    // Line i of document d = (i - 1) / 3 + 1; the kind by d % 10.
    const qint64 documents = (lines + 2) / 3;
    // documents is at least 1 here, because a request for zero lines has already returned as
    // reused. 300000 lines make 100000 documents 630 seconds apart. Past 63072000 documents the
    // step stays at one second and the history reaches back further than two years.
    const qint64 stepSeconds = std::max<qint64>(1, 2LL * 365 * 86400 / documents);
    // Document d is dated start + d steps, so going back documents + 1 steps puts the last one a
    // step before now.
    const QString start = QDateTime::currentDateTime()
                              .addSecs(-(documents + 1) * stepSeconds)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString d = QStringLiteral("((i - 1) / 3 + 1)");
    const QString time = conn.engine() == Engine::PostgreSQL
                             ? QStringLiteral("CAST(:t AS TIMESTAMP) + (%1 * %2) * INTERVAL '1 second'").arg(d).arg(stepSeconds)
                             : QStringLiteral("datetime(:t, '+' || (%1 * %2) || ' seconds')").arg(d).arg(stepSeconds);
    const QString kind = QStringLiteral("CASE %1 % 10 WHEN 6 THEN :ls WHEN 7 THEN :ls WHEN 8 THEN :xt WHEN 9 THEN :lt ELSE :xs END").arg(d);
    // These two conditions must agree with the kinds above: 6 and 7 are retail sales, 8 is a sales
    // return, 9 is a retail return and so meets both.
    const QString retail = QStringLiteral("(%1 % 10 IN (6, 7, 9))").arg(d);
    const QString back = QStringLiteral("(%1 % 10 IN (8, 9))").arg(d);
    const QString qty = QStringLiteral("(1 + i % 5)");
    const QString price = QStringLiteral("(5 + (CAST(i AS BIGINT) * 7919) % 95)");
    // Each arg() call fills the lowest numbers still open, so the chain below must keep the order
    // of the placeholders. Quantity goes to xiaoshou for a sale and to tuihuo for a return, the
    // other being 0. For retail kinds jine2 is the line's own amount, otherwise 100 + d % 500, the
    // same on all lines of a document.
    const QString text = QStringLiteral(
        "%WITH INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, ygid1, fsid, ckid, dwid, hyid, xiaoshou, tuihuo, "
        "jine, jine2, hong, shijian, beizhu, spxsjine, spxsdjine) "
        "SELECT CAST(:userid AS BIGINT), %1 + (CAST(i AS BIGINT) * 7919) % %2, %3, 'XS-H' || CAST(10000000 + %4 AS TEXT), %5 + %4 % %6, "
        "%7 + %4 % %8, %9 + %4 % %10, %11 + %4 % %12, CASE WHEN %13 THEN 0 ELSE %14 + (%4 * 31) % %15 END, 0, "
        "CASE WHEN %16 THEN 0 ELSE %17 END, CASE WHEN %16 THEN %17 ELSE 0 END, %17 * %18, "
        "CASE WHEN %13 THEN %17 * %18 ELSE 100 + %4 % 500 END, CASE WHEN %4 % 50 = 0 THEN 1 ELSE 0 END, %19, '', 0, 0 "
        "FROM %FROM")
        .arg(sp0).arg(sps).arg(kind, d).arg(did0).arg(dids).arg(yg0).arg(ygs).arg(fs0).arg(fss).arg(ck0).arg(cks)
        .arg(retail).arg(cu0).arg(cus).arg(back, qty, price, time);
    // bulkInsert has already set *error when it fails, so fail() is not used here.
    if (!bulkInsert(conn, lines, text,
                    {{"t", start}, {"xs", QStringLiteral("销售单")}, {"ls", QStringLiteral("零售单")},
                     {"xt", QStringLiteral("销售退货单")}, {"lt", QStringLiteral("零售退货单")}},
                    error))
        return false;
    step(QStringLiteral("%1 sales lines").arg(lines));
    // The cost of a sold line at 0.6 of its amount.
    UnitOfWork uow(conn);
    // Returns have xiaoshou 0 and get no cost row. The generated amounts are at least 5, so the
    // division by jine holds. An amount of 20 gives cost 12, profit 8 and margin 40. ORDER BY
    // makes the cost rows follow the order of the lines.
    if (!conn.ExecuteSQL(Sql("INSERT INTO dian.spxschengben (userid, bianhao, lei, did, spid, ygid, jine, jinjia, maoli, "
                             "maolilv, shijian, beizhu, hong) SELECT userid, bianhao, lei, did, spid, ygid1, jine, "
                             "round(jine * 0.6, 2), jine - round(jine * 0.6, 2), "
                             "round((jine - round(jine * 0.6, 2)) * 100 / jine, 2), shijian, '', hong "
                             "FROM dian.spxsmingxi WHERE userid=:userid AND xiaoshou > 0 ORDER BY xsmxid"))
        // Old times written at once: no day's key bounds kept before stay.
        || !conn.ExecuteSQL(Sql("DELETE FROM " + keybounds::kKeptDays + " WHERE userid=:userid"))
        || !uow.commit())
        return fail(QStringLiteral("cost rows"));
    step(QStringLiteral("cost rows"));
    if (!customerTotals())
        return false;
    // Comes after the totals so that the statistics cover them as well. Its result is not checked:
    // a failure leaves the data complete.
    QSqlQuery analyze(Database::connection(conn.connectionName()));
    analyze.exec(QStringLiteral("ANALYZE"));
    step(QStringLiteral("statistics"));
    return true;
}

}
