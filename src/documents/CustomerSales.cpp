/*
 * Turns sales lines into one running total a customer. add() gathers lines into a map, and write()
 * merges the map into dwxiaoshou, adding or taking off by sign. rebuild() works from the stored
 * lines instead. The rule for a returned line's amount stands both in add() and in kNetAmount, so
 * a change to one needs the other.
 */
#include "documents/CustomerSales.h"
#include "data/Money.h"
#include "documents/ValuesRows.h"

namespace customersales {
namespace {
const QString kUpsert = QStringLiteral(
    // SQLite reads "ON CONFLICT" after a bare SELECT as a join's; the WHERE ends the SELECT.
    "WITH v(w, x, t, j, n) AS (VALUES %1) "
    "INSERT INTO dian.dwxiaoshou AS s (userid, dwid, xiaoshou, tuihuo, jine, shu) "
    "SELECT :userid, v.w, v.x, v.t, v.j, v.n FROM v WHERE 1=1 "
    "ON CONFLICT (userid, dwid) DO UPDATE SET xiaoshou=ROUND(s.xiaoshou+excluded.xiaoshou, 4), "
    "tuihuo=ROUND(s.tuihuo+excluded.tuihuo, 4), jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+excluded.shu");
// In the order of v's columns w, x, t, j, n and of the values write() lists.
const QStringList kTypes{QStringLiteral("BIGINT"), QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC"),
                         QStringLiteral("NUMERIC"), QStringLiteral("INTEGER")};

// The amount a line adds: a line that took goods back takes its amount off.
const char* kNetAmount = "CASE WHEN tuihuo<>0 THEN -jine ELSE jine END";

double q4(double v) { return money::roundTo(v, 4); }
}

void add(ByCustomer& into, qint64 dwid, double sold, double returned, double amount)
{
    // The rebuild leaves these lines out too, by dwid<>0.
    if (dwid == 0)
        return;
    Sums& s = into[dwid];
    s.sold = q4(s.sold + q4(sold));
    s.returned = q4(s.returned + q4(returned));
    // A sale of 100.00 and a return of 30.00 leave 70.00. The test uses the rounded quantity, so
    // 0.00004 returned counts as a sale.
    s.amount = money::round2(s.amount + (q4(returned) != 0 ? -money::round2(amount) : money::round2(amount)));
    ++s.lines;
}

bool write(CAdoConn& conn, const ByCustomer& sums, int sign, QString* error)
{
    if (sums.isEmpty())
        return true;
    QList<QVariantList> rows;
    QList<qint64> customers;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // The upsert only adds, so taking off sends negated figures: 3 stored lines and -3 here
        // leave shu 0, which the DELETE below then finds.
        rows << QVariantList{it.key(), sign * it->sold, sign * it->returned, sign * it->amount, sign * it->lines};
        customers << it.key();
    }
    bool ok = sqlrows::writeRows(conn, rows, kTypes, kUpsert);
    if (ok && sign < 0) {
        // A customer whose every line was taken back has no row: the list
        // shows only customers with valid lines.
        Sql drop;
        drop += QStringLiteral("DELETE FROM dian.dwxiaoshou WHERE userid=:userid AND shu<=0 AND dwid IN (%1)")
                    .arg(drop.bindList(QStringLiteral("w"), customers));
        ok = conn.ExecuteSQL(drop);
    }
    // An error text the caller already holds is kept.
    if (!ok && error && error->isEmpty())
        *error = conn.lastError();
    return ok;
}

QStringList rebuildStatements(Engine, bool oneAccount)
{
    const QString account = oneAccount ? QStringLiteral(" AND userid=:userid") : QString();
    // The delete has to come first: the INSERT has no ON CONFLICT and would collide with the
    // customers' existing rows.
    return {QStringLiteral("DELETE FROM dian.dwxiaoshou") + (oneAccount ? QStringLiteral(" WHERE userid=:userid") : QString()),
            QStringLiteral("INSERT INTO dian.dwxiaoshou (userid, dwid, xiaoshou, tuihuo, jine, shu) "
                           "SELECT userid, dwid, ROUND(SUM(xiaoshou), 4), ROUND(SUM(tuihuo), 4), ROUND(SUM(%1), 2), COUNT(*) "
                           "FROM dian.spxsmingxi WHERE hong=0 AND dwid<>0%2 GROUP BY userid, dwid")
                .arg(QLatin1String(kNetAmount), account)};
}

bool rebuild(CAdoConn& conn, QString* error)
{
    for (const QString& s : rebuildStatements(conn.engine(), true))
        if (!conn.ExecuteSQL(Sql(s))) {
            if (error && error->isEmpty())
                *error = conn.lastError();
            return false;
        }
    return true;
}

}
