#include "documents/Bookings.h"
#include "documents/StockMonths.h"
#include "documents/ValuesRows.h"

#include <QMap>
#include <QSqlRecord>
#include <tuple>

namespace bookings {
namespace {
using Key = std::tuple<QString, QString, int>;  // shouzhi, km_bianhao, yyyymm

struct Sum {
    double amount = 0;
    int count = 0;
};

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

const QString kMonthsUpsert = QStringLiteral(
    // SQLite reads "ON CONFLICT" after a bare SELECT as a join's; the WHERE ends the SELECT.
    "WITH v(d, c, yue, j, n) AS (VALUES %1) "
    "INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) "
    "SELECT :userid, v.d, v.c, v.yue, v.j, v.n FROM v WHERE 1=1 "
    "ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET "
    "jine=ROUND(s.jine+excluded.jine, 2), shu=s.shu+excluded.shu");
const QStringList kMonthsTypes{QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR"), QStringLiteral("INTEGER"),
                               QStringLiteral("NUMERIC"), QStringLiteral("INTEGER")};

// The rows that add `sums` (taken off with sign -1) to their months; rows
// the sign empties are left for the caller to delete.
QList<QVariantList> monthRows(const QMap<Key, Sum>& sums, int sign)
{
    QList<QVariantList> rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto& [direction, code, month] = it.key();
        rows << QVariantList{direction, code, month, sign * it->amount, sign * it->count};
    }
    return rows;
}

bool apply(CAdoConn& conn, const QMap<Key, Sum>& sums, int sign)
{
    return sqlrows::writeRows(conn, monthRows(sums, sign), kMonthsTypes, kMonthsUpsert);
}

void addTo(QMap<Key, Sum>& sums, const QVariant& direction, const QVariant& code, const QVariant& amount,
           const QVariant& time)
{
    Sum& s = sums[Key{direction.toString(), code.toString(), stockmonths::monthOf(time)}];
    s.amount += amount.toDouble();
    ++s.count;
}
}

namespace {
QMap<Key, Sum> validSums(const QList<QVariantMap>& rows)
{
    QMap<Key, Sum> sums;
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
    const QMap<Key, Sum> sums = validSums(rows);
    return (conn.InsertRows(QStringLiteral("dian.mingxi"), rows) && (sums.isEmpty() || apply(conn, sums, 1)))
           || failed(conn, error);
}

bool writeStatements(CAdoConn& conn, const QList<QVariantMap>& rows, QList<Sql>* bookingRows, QList<Sql>* months,
                     QString* error)
{
    if (rows.isEmpty())
        return true;
    if (!conn.InsertRowsStatements(QStringLiteral("dian.mingxi"), rows, bookingRows))
        return failed(conn, error);
    *months << sqlrows::rowStatements(conn, monthRows(validSums(rows), 1), kMonthsTypes, kMonthsUpsert);
    return true;
}

bool takeBack(CAdoConn& conn, const QString& number, const QString& kind, QString* error)
{
    QMap<Key, Sum> sums;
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
    // A month without a valid booking goes: no statement may take it for one with bookings.
    return (apply(conn, sums, -1)
            && conn.ExecuteSQL(Sql("DELETE FROM dian.mingxiyue WHERE userid=:userid AND shu<=0")))
           || failed(conn, error);
}

QStringList rebuildStatements(Engine engine, bool oneAccount)
{
    const QString account = oneAccount ? QStringLiteral(" AND userid=:userid") : QString();
    return {QStringLiteral("DELETE FROM dian.mingxiyue") + (oneAccount ? QStringLiteral(" WHERE userid=:userid") : QString()),
            QStringLiteral("INSERT INTO dian.mingxiyue (userid, shouzhi, km_bianhao, yue, jine, shu) "
                           "SELECT userid, d, c, yue, ROUND(SUM(jine), 2), COUNT(*) FROM "
                           "(SELECT userid, COALESCE(shouzhi, '') AS d, COALESCE(km_bianhao, '') AS c, %1 AS yue, jine "
                           "FROM dian.mingxi WHERE hong=0%2) x GROUP BY userid, d, c, yue")
                .arg(stockmonths::monthExpr(engine, QStringLiteral("shijian")), account)};
}

bool rebuild(CAdoConn& conn, QString* error)
{
    for (const QString& s : rebuildStatements(conn.engine(), true))
        if (!conn.ExecuteSQL(Sql(s)))
            return failed(conn, error);
    return true;
}

}
