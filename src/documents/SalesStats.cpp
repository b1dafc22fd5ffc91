#include "documents/SalesStats.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/DocKind.h"

#include <QSqlRecord>

namespace salesstats {

namespace {
// Quantities are kept to four decimals: a total below half of the last
// place is 0.
const QString kZeroQuantity = QStringLiteral("0.00005");

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

double q4(double v) { return money::roundTo(v, 4); }

QDateTime periodOf(CAdoConn& conn, const Entry& e)
{
    return e.time.isValid() ? e.time : servertime::now(conn);
}

bool insertDetail(CAdoConn& conn, const Entry& e, const QString& time, bool sold)
{
    return conn.InsertRows(QStringLiteral("dian.spxsmingxi"),
                           {{{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                             {"ygid1", e.ygid}, {"fsid", e.fsid}, {"ckid", e.ckid}, {"dwid", e.dwid}, {"hyid", e.hyid},
                             {"xiaoshou", sold ? q4(e.quantity) : 0.0}, {"tuihuo", sold ? 0.0 : q4(e.quantity)},
                             {"jine", money::round2(e.amount)}, {"jine2", money::round2(e.received)}, {"hong", 0},
                             {"shijian", time}, {"beizhu", e.memo}}});
}

// The totals of the product (spxs) and of the product in the store
// (spxsdian) by `sign` × the line: one statement each, which adds the line
// to the row or makes it with the deal price as its average. When the
// quantity reaches 0 the average is 0, and a sale also clears the amount;
// a line taken back leaves what remains of it.
bool addToTotals(CAdoConn& conn, const Entry& e, int sign)
{
    const QString jine = sign > 0 ? QStringLiteral("CASE WHEN ABS(t.shu+excluded.shu) < %1 THEN 0 "
                                                   "ELSE ROUND(t.jine+excluded.jine, 2) END")
                                        .arg(kZeroQuantity)
                                  : QStringLiteral("ROUND(t.jine+excluded.jine, 2)");
    const QString update = QStringLiteral(
        "DO UPDATE SET shu=ROUND(t.shu+excluded.shu, 4), jine=%1, "
        "junjia=CASE WHEN ABS(t.shu+excluded.shu) < %2 THEN 0 "
        "ELSE ROUND((t.jine+excluded.jine)/(t.shu+excluded.shu), 6) END")
                               .arg(jine, kZeroQuantity);
    const double q = q4(sign * e.quantity), a = money::round2(sign * e.amount), p = money::round6(e.price);
    return conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.spxs AS t (userid, spid, shu, junjia, jine) "
                                              "VALUES (:userid, :spid, :q, :p, :a) ON CONFLICT (userid, spid) ")
                               + update)
                               .bind("spid", e.spid).bind("q", q).bind("p", p).bind("a", a))
           && conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.spxsdian AS t (userid, spid, did, shu, junjia, jine) "
                                                 "VALUES (:userid, :spid, :did, :q, :p, :a) "
                                                 "ON CONFLICT (userid, spid, did) ")
                                  + update)
                                  .bind("spid", e.spid).bind("did", e.did).bind("q", q).bind("p", p).bind("a", a));
}

// The product's row of the year: its year totals and the month's pair.
bool addToYear(CAdoConn& conn, const Entry& e, const QDate& day)
{
    const QString mq = monthQuantityColumn(day.month()), ma = monthAmountColumn(day.month());
    return conn.ExecuteSQL(
        Sql(QStringLiteral("INSERT INTO dian.spxsfenxi AS t (userid, spid, nian, nshu, njine, %1, %2) "
                           "VALUES (:userid, :spid, :nian, :q, :a, :mq, :ma) ON CONFLICT (userid, spid, nian) "
                           "DO UPDATE SET nshu=ROUND(t.nshu+excluded.nshu, 4), njine=ROUND(t.njine+excluded.njine, 2), "
                           "%1=ROUND(t.%1+excluded.%1, 4), %2=ROUND(t.%2+excluded.%2, 2)")
                .arg(mq, ma))
            .bind("spid", e.spid).bind("nian", day.year())
            .bind("q", q4(e.quantity)).bind("a", money::round2(e.amount))
            .bind("mq", q4(e.quantity)).bind("ma", money::round2(e.amount)));
}
}

QString monthQuantityColumn(int month)
{
    static const char* const names[] = {"yishu", "ershu", "sanshu", "sishu", "wushu", "liushu",
                                        "qishu", "bashu", "jiushu", "shishu", "shiyishu", "shiershu"};
    return QLatin1String(names[qBound(1, month, 12) - 1]);
}

QString monthAmountColumn(int month)
{
    static const char* const names[] = {"yijine", "erjine", "sanjine", "sijine", "wujine", "liujine",
                                        "qijine", "bajine", "jiujine", "shijine", "shiyijine", "shierjine"};
    return QLatin1String(names[qBound(1, month, 12) - 1]);
}

bool purchaseCost(CAdoConn& conn, qint64 spid, double average, Cost* cost, QString* error)
{
    // Each source is one indexed row: the newest posted purchase line (a
    // price of 0 counts: no further look), the opening stock, the product.
    bool read = false;
    const bool ok = conn.ForEach(
        Sql("SELECT (SELECT jia FROM dian.djjintui WHERE userid=:userid AND spid=:spid AND lei=:lei AND guozang=:g "
            "ORDER BY djjtid DESC LIMIT 1), "
            "(SELECT jia FROM dian.qckucun WHERE userid=:userid AND spid=:spid ORDER BY qckcid LIMIT 1), "
            "(SELECT chengjiao FROM dian.shangpin WHERE userid=:userid AND spid=:spid)")
            .bind("spid", spid).bind("lei", QStringLiteral("进货单")).bind("g", doc::kPosted),
        [&](const QSqlRecord& r) {
            read = true;
            Cost c;
            if (!r.value(0).isNull()) {
                c.unit = r.value(0).toDouble();
            } else {
                c.unit = r.value(1).toDouble();
                if (c.unit == 0)
                    c.unit = average;
                if (c.unit == 0) {
                    c.unit = r.value(2).toDouble();
                    c.fromDealPrice = true;
                }
            }
            c.unit = money::round6(c.unit);
            *cost = c;
            return false;
        });
    return (ok && read) || failed(conn, error);
}

bool recordSold(CAdoConn& conn, const Entry& e, double average, QString* error)
{
    const QDateTime at = periodOf(conn, e);
    if (!at.isValid())
        return failed(conn, error);
    const QString time = at.toString(dialect::kTimeFormat);
    Cost cost;
    if (!insertDetail(conn, e, time, true) || !purchaseCost(conn, e.spid, average, &cost, error))
        return failed(conn, error);
    const double amount = money::round2(e.amount);
    const double jinjia = money::round2(q4(e.quantity) * cost.unit);
    const double maoli = money::round2(amount - jinjia);
    const double maolilv = amount == 0 ? 0 : money::round2(maoli / amount * 100);
    if (!conn.InsertRows(QStringLiteral("dian.spxschengben"),
                         {{{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                           {"ygid", e.ygid}, {"jine", amount}, {"jinjia", jinjia}, {"maoli", maoli},
                           {"maolilv", maolilv}, {"shijian", time}, {"hong", 0},
                           {"beizhu", cost.fromDealPrice ? kNoPurchasePrice : QString()}}})
        || !addToTotals(conn, e, 1) || !addToYear(conn, e, at.date()))
        return failed(conn, error);
    return true;
}

bool recordReturned(CAdoConn& conn, const Entry& e, QString* error)
{
    const QDateTime at = periodOf(conn, e);
    if (!at.isValid() || !insertDetail(conn, e, at.toString(dialect::kTimeFormat), false) || !addToTotals(conn, e, -1))
        return failed(conn, error);
    return true;
}
}
