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

// The amount changes the totals of a line took.
struct Applied {
    double product = 0, store = 0;
};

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

// The detail row keeps the amount each total really took (`totals`: spxs,
// spxsdian), so that a reversal takes back exactly that.
bool insertDetail(CAdoConn& conn, const Entry& e, const QString& time, bool sold, const Applied& totals)
{
    return conn.InsertRows(QStringLiteral("dian.spxsmingxi"),
                           {{{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                             {"ygid1", e.ygid}, {"fsid", e.fsid}, {"ckid", e.ckid}, {"dwid", e.dwid}, {"hyid", e.hyid},
                             {"xiaoshou", sold ? q4(e.quantity) : 0.0}, {"tuihuo", sold ? 0.0 : q4(e.quantity)},
                             {"jine", money::round2(e.amount)}, {"jine2", money::round2(e.received)}, {"hong", 0},
                             {"spxsjine", totals.product}, {"spxsdjine", totals.store},
                             {"shijian", time}, {"beizhu", e.memo}}});
}

// One total (spxs, or spxsdian of the entry's store) by `sign` × the line:
// one statement adds the line to the row or makes it with the deal price as
// its average, and returns the row as it left it. When the quantity reaches
// 0 the average is 0, and a sale also clears the amount, by a second
// statement on the row the first has locked. *applied is the amount change
// the row took.
bool addToTotal(CAdoConn& conn, const QString& table, const Entry& e, int sign, double* applied)
{
    const bool store = table == QLatin1String("spxsdian");
    const double q = q4(sign * e.quantity), a = money::round2(sign * e.amount), p = money::round6(e.price);
    Sql sql(QStringLiteral("INSERT INTO dian.%1 AS t (userid, spid%2, shu, junjia, jine) VALUES (:userid, :spid%3, :q, :p, :a) "
                           "ON CONFLICT (userid, spid%2) DO UPDATE SET shu=ROUND(t.shu+excluded.shu, 4), "
                           "jine=ROUND(t.jine+excluded.jine, 2), "
                           "junjia=CASE WHEN ABS(t.shu+excluded.shu) < %4 THEN 0 "
                           "ELSE ROUND((t.jine+excluded.jine)/(t.shu+excluded.shu), 6) END RETURNING shu, jine")
                .arg(table, store ? QStringLiteral(", did") : QString(), store ? QStringLiteral(", :did") : QString(),
                     kZeroQuantity));
    sql.bind("spid", e.spid).bind("q", q).bind("p", p).bind("a", a);
    if (store)
        sql.bind("did", e.did);
    double shu = 0, jine = 0;
    bool read = false;
    if (!conn.ForEach(sql, [&](const QSqlRecord& r) {
            shu = r.value(0).toDouble();
            jine = money::round2(r.value(1).toDouble());
            read = true;
            return false;
        })
        || !read)
        return false;
    *applied = a;
    if (sign < 0 || qAbs(shu) >= kZeroQuantity.toDouble() || jine == 0)
        return true;
    Sql clear(QStringLiteral("UPDATE dian.%1 SET jine=0 WHERE spid=:spid%2 AND userid=:userid")
                  .arg(table, store ? QStringLiteral(" AND did=:did") : QString()));
    clear.bind("spid", e.spid);
    if (store)
        clear.bind("did", e.did);
    if (!conn.ExecuteSQL(clear))
        return false;
    // What was there before the line, taken away.
    *applied = money::round2(a - jine);
    return true;
}

bool addToTotals(CAdoConn& conn, const Entry& e, int sign, Applied* applied)
{
    return addToTotal(conn, QStringLiteral("spxs"), e, sign, &applied->product)
           && addToTotal(conn, QStringLiteral("spxsdian"), e, sign, &applied->store);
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
    if (!purchaseCost(conn, e.spid, average, &cost, error))
        return failed(conn, error);
    const double amount = money::round2(e.amount);
    const double jinjia = money::round2(q4(e.quantity) * cost.unit);
    const double maoli = money::round2(amount - jinjia);
    const double maolilv = amount == 0 ? 0 : money::round2(maoli / amount * 100);
    if (!conn.InsertRows(QStringLiteral("dian.spxschengben"),
                         {{{"userid", 0}, {"spid", e.spid}, {"lei", e.kind}, {"bianhao", e.number}, {"did", e.did},
                           {"ygid", e.ygid}, {"jine", amount}, {"jinjia", jinjia}, {"maoli", maoli},
                           {"maolilv", maolilv}, {"shijian", time}, {"hong", 0},
                           {"beizhu", cost.fromDealPrice ? kNoPurchasePrice : QString()}}}))
        return failed(conn, error);
    Applied applied;
    if (!addToTotals(conn, e, 1, &applied) || !addToYear(conn, e, at.date()) || !insertDetail(conn, e, time, true, applied))
        return failed(conn, error);
    return true;
}

bool recordReturned(CAdoConn& conn, const Entry& e, QString* error)
{
    const QDateTime at = periodOf(conn, e);
    Applied applied;
    if (!at.isValid() || !addToTotals(conn, e, -1, &applied)
        || !insertDetail(conn, e, at.toString(dialect::kTimeFormat), false, applied))
        return failed(conn, error);
    return true;
}

bool takeBack(CAdoConn& conn, const QString& kind, const QString& number, const QDateTime& period, QString* error)
{
    struct Row {
        qint64 spid, did;
        double sold, returned, amount, product, store;
    };
    QList<Row> rows;
    if (!conn.ForEach(Sql("SELECT spid, did, xiaoshou, tuihuo, jine, spxsjine, spxsdjine FROM dian.spxsmingxi "
                          "WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid ORDER BY spid, xsmxid")
                          .bind("b", number).bind("lei", kind),
                      [&rows](const QSqlRecord& r) {
                          rows.append({r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toDouble(),
                                       r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble(),
                                       r.value(6).toDouble()});
                          return true;
                      }))
        return failed(conn, error);
    // Every change relative to the row as it is now.
    const QString take = QStringLiteral("UPDATE dian.%1 SET shu=ROUND(shu-:q, 4), jine=ROUND(jine-:a, 2), "
                                        "junjia=CASE WHEN ABS(shu-:q) < %2 THEN 0 ELSE ROUND((jine-:a)/(shu-:q), 6) END "
                                        "WHERE spid=:spid%3 AND userid=:userid");
    const QDate day = period.date();
    const QString mq = monthQuantityColumn(day.month()), ma = monthAmountColumn(day.month());
    for (const Row& r : rows) {
        const double q = q4(r.sold - r.returned);
        if (!conn.ExecuteSQL(Sql(take.arg(QStringLiteral("spxs"), kZeroQuantity, QString()))
                                 .bind("q", q).bind("a", money::round2(r.product)).bind("spid", r.spid))
            || !conn.ExecuteSQL(Sql(take.arg(QStringLiteral("spxsdian"), kZeroQuantity, QStringLiteral(" AND did=:did")))
                                    .bind("q", q).bind("a", money::round2(r.store)).bind("spid", r.spid).bind("did", r.did)))
            return failed(conn, error);
        if (r.sold == 0)
            continue;
        const Sql year = Sql(QStringLiteral("UPDATE dian.spxsfenxi SET nshu=ROUND(nshu-:q, 4), njine=ROUND(njine-:a, 2), "
                                            "%1=ROUND(%1-:q, 4), %2=ROUND(%2-:a, 2) WHERE spid=:spid AND nian=:nian AND userid=:userid")
                                 .arg(mq, ma))
                             .bind("q", q4(r.sold)).bind("a", money::round2(r.amount)).bind("spid", r.spid).bind("nian", day.year());
        if (!conn.ExecuteSQL(year))
            return failed(conn, error);
    }
    for (const char* table : {"spxsmingxi", "spxschengben"})
        if (!conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET hong=1 WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid")
                                     .arg(QLatin1String(table)))
                                 .bind("b", number).bind("lei", kind)))
            return failed(conn, error);
    return true;
}
}
