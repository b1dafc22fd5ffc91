#include "documents/Bookings.h"
#include "documents/StockMonths.h"
#include "documents/ValuesRows.h"

#include <QMap>
#include <QSqlRecord>
#include <tuple>

namespace bookings {
namespace {
using Key = std::tuple<QString, QString, int>;  // shouzhi, km_bianhao, yyyymmdd (a day) or yyyymm (a month)

struct Sum {
    double amount = 0;
    int count = 0;
};
// The same bookings summed by day and by month, both from one pass.
struct Sums {
    QMap<Key, Sum> days, months;
    bool isEmpty() const { return days.isEmpty(); }
};

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

// The summary `table` keyed by `period` (yue or ri), its VALUES list at %1.
QString upsert(const QString& table, const QString& period)
{
    // SQLite reads "ON CONFLICT" after a bare SELECT as a join's; the WHERE ends the SELECT.
    return QStringLiteral("WITH v(d, c, p, j, n) AS (VALUES %1) INSERT INTO dian.") + table
           + QStringLiteral(" AS s (userid, shouzhi, km_bianhao, ") + period
           + QStringLiteral(", jine, shu) SELECT :userid, v.d, v.c, v.p, v.j, v.n FROM v WHERE 1=1 "
                            "ON CONFLICT (userid, km_bianhao, shouzhi, ")
           + period + QStringLiteral(") DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+excluded.shu");
}
const QString kMonthsUpsert = upsert(QStringLiteral("mingxiyue"), QStringLiteral("yue"));
const QString kDaysUpsert = upsert(QStringLiteral("mingxiri"), QStringLiteral("ri"));
const QStringList kSumTypes{QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR"), QStringLiteral("INTEGER"),
                            QStringLiteral("NUMERIC"), QStringLiteral("INTEGER")};

// The rows that add `sums` (taken off with sign -1) to their months or
// days; rows the sign empties are left for the caller to delete.
QList<QVariantList> sumRows(const QMap<Key, Sum>& sums, int sign)
{
    QList<QVariantList> rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto& [direction, code, period] = it.key();
        rows << QVariantList{direction, code, period, sign * it->amount, sign * it->count};
    }
    return rows;
}

// Months before days, the order every unit takes them in (LockOrder.h).
QList<Sql> sumStatements(const CAdoConn& conn, const Sums& sums, int sign)
{
    return sqlrows::rowStatements(conn, sumRows(sums.months, sign), kSumTypes, kMonthsUpsert)
           + sqlrows::rowStatements(conn, sumRows(sums.days, sign), kSumTypes, kDaysUpsert);
}

bool apply(CAdoConn& conn, const Sums& sums, int sign)
{
    for (const Sql& sql : sumStatements(conn, sums, sign))
        if (!conn.ExecuteSQL(sql))
            return false;
    return true;
}

// Deletes the rows of `table` among the periods of `taken` left without a
// valid booking; only those periods are looked at (the (userid, period)
// index), however long the history.
Sql emptied(const QString& table, const QString& period, const QMap<Key, Sum>& taken)
{
    int first = 0, last = 0;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        const int p = std::get<2>(it.key());
        first = first == 0 ? p : qMin(first, p);
        last = qMax(last, p);
    }
    return Sql(QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid AND %2 >= :p_first AND %2 <= :p_last AND shu<=0")
                   .arg(table, period))
        .bind(QStringLiteral("p_first"), first)
        .bind(QStringLiteral("p_last"), last);
}

void addTo(Sums& sums, const QVariant& direction, const QVariant& code, const QVariant& amount, const QVariant& time)
{
    const int day = stockmonths::dayOf(time);
    for (Sum* s : {&sums.days[Key{direction.toString(), code.toString(), day}],
                   &sums.months[Key{direction.toString(), code.toString(), day / 100}]}) {
        s->amount += amount.toDouble();
        ++s->count;
    }
}

Sums validSums(const QList<QVariantMap>& rows)
{
    Sums sums;
    for (const QVariantMap& r : rows)
        if (r.value(QStringLiteral("hong")).toInt() == 0)
            addTo(sums, r.value(QStringLiteral("shouzhi")), r.value(QStringLiteral("km_bianhao")),
                  r.value(QStringLiteral("jine")), r.value(QStringLiteral("shijian")));
    return sums;
}
}

bool write(CAdoConn& conn, const QList<QVariantMap>& rows, QString* error)
{
    if (rows.isEmpty())
        return true;
    const Sums sums = validSums(rows);
    return (conn.InsertRows(QStringLiteral("dian.mingxi"), rows) && (sums.isEmpty() || apply(conn, sums, 1)))
           || failed(conn, error);
}

bool writeStatements(CAdoConn& conn, const QList<QVariantMap>& rows, QList<Sql>* bookingRows, QList<Sql>* summaries,
                     QString* error)
{
    if (rows.isEmpty())
        return true;
    if (!conn.InsertRowsStatements(QStringLiteral("dian.mingxi"), rows, bookingRows))
        return failed(conn, error);
    *summaries << sumStatements(conn, validSums(rows), 1);
    return true;
}

bool takeBack(CAdoConn& conn, const QString& number, const QString& kind, QString* error)
{
    Sums sums;
    if (!conn.ForEach(Sql("UPDATE dian.mingxi SET hong=1 WHERE bianhao=:b AND lei=:lei AND hong=0 AND userid=:userid "
                          "RETURNING shouzhi, km_bianhao, jine, shijian")
                          .bind("b", number)
                          .bind("lei", kind),
                      [&](const QSqlRecord& r) {
                          addTo(sums, r.value(0), r.value(1), r.value(2), r.value(3));
                          return true;
                      }))
        return failed(conn, error);
    if (sums.isEmpty())
        return true;
    // A month or day without a valid booking goes: no statement may take it for one with bookings.
    return (apply(conn, sums, -1) && conn.ExecuteSQL(emptied(QStringLiteral("mingxiyue"), QStringLiteral("yue"), sums.months))
            && conn.ExecuteSQL(emptied(QStringLiteral("mingxiri"), QStringLiteral("ri"), sums.days)))
           || failed(conn, error);
}

QStringList rebuildStatements(Engine engine, bool oneAccount)
{
    const QString account = oneAccount ? QStringLiteral(" AND userid=:userid") : QString();
    const QString month = stockmonths::monthExpr(engine, QStringLiteral("shijian"));
    const QString day = stockmonths::dayExpr(engine, QStringLiteral("shijian"));
    // Written period by period, as postings write them: a range's rows lie together.
    QStringList statements;
    for (const auto& [table, period, expr] : {std::tuple{QStringLiteral("mingxiyue"), QStringLiteral("yue"), month},
                                              std::tuple{QStringLiteral("mingxiri"), QStringLiteral("ri"), day}})
        statements << QStringLiteral("DELETE FROM dian.") + table
                          + (oneAccount ? QStringLiteral(" WHERE userid=:userid") : QString())
                   << QStringLiteral("INSERT INTO dian.%1 (userid, shouzhi, km_bianhao, %2, jine, shu) "
                                     "SELECT userid, d, c, p, ROUND(SUM(jine), 2), COUNT(*) FROM "
                                     "(SELECT userid, COALESCE(shouzhi, '') AS d, COALESCE(km_bianhao, '') AS c, %3 AS p, jine "
                                     "FROM dian.mingxi WHERE hong=0%4) x GROUP BY userid, d, c, p ORDER BY userid, p")
                          .arg(table, period, expr, account);
    return statements;
}

bool rebuild(CAdoConn& conn, QString* error)
{
    for (const QString& s : rebuildStatements(conn.engine(), true))
        if (!conn.ExecuteSQL(Sql(s)))
            return failed(conn, error);
    return true;
}

}
