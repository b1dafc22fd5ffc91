#include "documents/StockMonths.h"
#include "data/Dialect.h"
#include "documents/ValuesRows.h"

#include <QMap>
#include <QSqlRecord>
#include <tuple>

namespace stockmonths {
namespace {
using Key = std::tuple<qint64, qint64, int>;  // spid, ckid (0: all warehouses), yyyymm

struct Sum {
    double in = 0, out = 0, valueIn = 0, valueOut = 0;
    qint64 first = 0, last = 0;
};

// The rows summed by month, each in its warehouse and in ckid 0; in
// product order, the order every stock writer takes a product's rows in.
QMap<Key, Sum> byMonth(const QList<Moved>& rows)
{
    QMap<Key, Sum> sums;
    for (const Moved& m : rows)
        for (const qint64 ckid : {m.ckid, qint64(0)}) {
            Sum& s = sums[Key{m.spid, ckid, m.month}];
            s.in += m.in;
            s.out += m.out;
            (m.value > 0 ? s.valueIn : s.valueOut) += qAbs(m.value);
            s.first = s.first == 0 ? m.spmxid : qMin(s.first, m.spmxid);
            s.last = qMax(s.last, m.spmxid);
        }
    return sums;
}

QList<QVariantList> valuesOf(const QMap<Key, Sum>& sums, bool withIds)
{
    QList<QVariantList> rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const auto& [spid, ckid, month] = it.key();
        const Sum& s = it.value();
        QVariantList v{spid, ckid, month, s.in, s.out, s.valueIn, s.valueOut};
        if (withIds)
            v << s.first << s.last;
        rows << v;
    }
    return rows;
}

const QStringList kSumTypes{QStringLiteral("BIGINT"), QStringLiteral("BIGINT"), QStringLiteral("INTEGER"),
                            QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC"),
                            QStringLiteral("NUMERIC")};

bool failed(CAdoConn& conn, QString* error)
{
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}

// s.`column` among v's, found in the summary's key: on PostgreSQL an
// array, which the server looks up in the index one value at a time, where
// as a join (IN) it reads every month row of the account by a scan while
// the table is small enough for its costs to rate that cheaper (a new
// store's first thousand postings), each posting again.
QString amongV(Engine e, const char* column)
{
    return (e == Engine::PostgreSQL ? QStringLiteral("s.%1 = ANY(ARRAY(SELECT v.%1 FROM v))") : QStringLiteral("s.%1 IN (SELECT v.%1 FROM v)"))
        .arg(QLatin1String(column));
}

// The account's summary rows `s` of v's products and warehouses in the
// months `months` bounds, walked in the summary's key (userid, spid, ckid,
// yue): for each product and warehouse from the bound on, not the
// product's whole history.
QString rowsOfV(Engine e, const QString& months)
{
    return QStringLiteral("s.userid=:userid AND %1 AND %2 AND %3").arg(amongV(e, "spid"), amongV(e, "ckid"), months);
}

// The statement that adds (`sign` "+") or takes off ("-") the in less out
// of the months in v (with `ids`: v's columns as add() gives them) to the
// leiji of every later month of the same product and warehouse. It walks
// the months after the earliest of v's alone: a posting in the current
// month, which has no later one, reads none of its products' history.
QString laterMonths(Engine e, const QString& sign, bool ids)
{
    const QString later = QStringLiteral("v.spid=s.spid AND v.ckid=s.ckid AND v.yue<s.yue");
    return QStringLiteral("WITH v(spid, ckid, yue, ru, chu, rj, cj%1) AS (VALUES %2) UPDATE dian.spmingxiyue AS s "
                          "SET leiji=ROUND(s.leiji%3(SELECT SUM(v.ru-v.chu) FROM v WHERE %4), 4) "
                          "WHERE %5 AND EXISTS (SELECT 1 FROM v WHERE %4)")
        .arg(ids ? QStringLiteral(", a, z") : QString(), QStringLiteral("%1"), sign, later,
             rowsOfV(e, QStringLiteral("s.yue>(SELECT MIN(v.yue) FROM v)")));
}

// The valid rows of a summary row `s`: its product, its warehouse (any for
// ckid 0) and month, between its first and last row.
QString validRowsOf(Engine e)
{
    return QStringLiteral("FROM dian.spmingxi m WHERE m.userid=s.userid AND m.spid=s.spid AND m.spmxid>=s.shoumxid "
                          "AND m.spmxid<=s.momxid AND m.hong=0 AND (s.ckid=0 OR m.ckid=s.ckid) AND %1=s.yue")
        .arg(monthExpr(e, QStringLiteral("m.shijian")));
}
}

QString monthExpr(Engine e, const QString& column)
{
    return QStringLiteral("(%1*100+%2)").arg(dialect::yearOf(e, column), dialect::monthOf(e, column));
}

QString dayExpr(Engine e, const QString& column)
{
    return QStringLiteral("(%1*100+%2)").arg(monthExpr(e, column), dialect::dayOf(e, column));
}

int dayOf(const QVariant& time)
{
    const QString t = dialect::timeText(time);
    return t.left(4).toInt() * 10000 + t.mid(5, 2).toInt() * 100 + t.mid(8, 2).toInt();
}

int monthOf(const QVariant& time) { return dayOf(time) / 100; }

Moved movedOf(const QSqlRecord& r, int at)
{
    return {r.value(at).toLongLong(),    r.value(at + 1).toLongLong(), r.value(at + 2).toLongLong(),
            r.value(at + 3).toDouble(),  r.value(at + 4).toDouble(),   r.value(at + 5).toDouble(),
            monthOf(r.value(at + 6))};
}

void add(const CAdoConn& conn, const QList<Moved>& rows, StatementBatch& into)
{
    if (rows.isEmpty())
        return;
    const QList<QVariantList> months = valuesOf(byMonth(rows), true);
    QStringList types = kSumTypes;
    types << QStringLiteral("BIGINT") << QStringLiteral("BIGINT");
    // A month new to its product and warehouse carries on from the latest
    // one before it; the latest up to its own, so that where the month is
    // there (its leiji is then added to, the value inserted unused) the
    // posting reads that row, which it updates, and none of the history
    // before it. SQLite reads "ON CONFLICT" after a bare SELECT as a join's;
    // the WHERE ends the SELECT.
    into.add(sqlrows::rowStatements(
        conn, months, types,
        QStringLiteral("WITH v(spid, ckid, yue, ru, chu, rj, cj, a, z) AS (VALUES %1) "
                       "INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, "
                       "shoumxid, momxid, leiji) SELECT :userid, v.spid, v.ckid, v.yue, v.ru, v.chu, v.rj, v.cj, v.a, v.z, "
                       "ROUND(COALESCE((SELECT e.leiji FROM dian.spmingxiyue e WHERE e.userid=:userid AND e.spid=v.spid "
                       "AND e.ckid=v.ckid AND e.yue<=v.yue ORDER BY e.yue DESC LIMIT 1), 0)+v.ru-v.chu, 4) "
                       "FROM v WHERE 1=1 ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET "
                       "ruku=ROUND(s.ruku+excluded.ruku, 4), chuku=ROUND(s.chuku+excluded.chuku, 4), "
                       "rujine=ROUND(s.rujine+excluded.rujine, 2), chujine=ROUND(s.chujine+excluded.chujine, 2), "
                       "shoumxid=CASE WHEN excluded.shoumxid<s.shoumxid THEN excluded.shoumxid ELSE s.shoumxid END, "
                       "momxid=CASE WHEN excluded.momxid>s.momxid THEN excluded.momxid ELSE s.momxid END, "
                       "leiji=ROUND(s.leiji+excluded.ruku-excluded.chuku, 4)")));
    // The later months (none unless the rows carry an older time): rows
    // apart from the month's own, so the two statements may go together.
    into.add(sqlrows::rowStatements(conn, months, types, laterMonths(conn.engine(), QStringLiteral("+"), true)));
}

bool add(CAdoConn& conn, const QList<Moved>& rows, QString* error)
{
    StatementBatch batch(conn);
    add(conn, rows, batch);
    return batch.run() || failed(conn, error);
}

bool takeBack(CAdoConn& conn, const QList<Moved>& rows, QString* error)
{
    if (rows.isEmpty())
        return true;
    const QString valid = validRowsOf(conn.engine());
    const QList<QVariantList> months = valuesOf(byMonth(rows), false);
    // A month left without a valid row goes: no report may take it for one
    // with movements.
    return (sqlrows::writeRows(
               conn, months, kSumTypes,
               QStringLiteral("WITH v(spid, ckid, yue, ru, chu, rj, cj) AS (VALUES %1) "
                              "UPDATE dian.spmingxiyue AS s SET ruku=ROUND(s.ruku-v.ru, 4), chuku=ROUND(s.chuku-v.chu, 4), "
                              "rujine=ROUND(s.rujine-v.rj, 2), chujine=ROUND(s.chujine-v.cj, 2), "
                              "leiji=ROUND(s.leiji-v.ru+v.chu, 4), "
                              "shoumxid=COALESCE((SELECT MIN(m.spmxid) %2), 0), momxid=COALESCE((SELECT MAX(m.spmxid) %2), 0) "
                              "FROM v WHERE s.userid=:userid AND s.spid=v.spid AND s.ckid=v.ckid AND s.yue=v.yue")
                   .arg(QStringLiteral("%1"), valid))
           && sqlrows::writeRows(conn, months, kSumTypes, laterMonths(conn.engine(), QStringLiteral("-"), false))
           && sqlrows::writeRows(conn, months, kSumTypes,
                                 QStringLiteral("WITH v(spid, ckid, yue, ru, chu, rj, cj) AS (VALUES %1) "
                                                "DELETE FROM dian.spmingxiyue AS s WHERE %2 AND s.momxid=0")
                                     .arg(QStringLiteral("%1"), rowsOfV(conn.engine(), amongV(conn.engine(), "yue")))))
           || failed(conn, error);
}

QStringList rebuildStatements(Engine engine, bool oneAccount)
{
    const QString account = oneAccount ? QStringLiteral(" AND userid=:userid") : QString();
    const QString month = monthExpr(engine, QStringLiteral("shijian"));
    const QString rows = QStringLiteral("SELECT userid, spid, %1 AS ckid, %2 AS yue, ruku, chuku, bdjine, spmxid "
                                        "FROM dian.spmingxi WHERE hong=0%3");
    // Written month by month, as the ledger writes them: a report reads one
    // month's rows of every product (the opening's latest month, a whole
    // month's sums), which then lie together. Laid out by product, a long
    // history puts each product's row on a page of its own: 10,000 products
    // over 10,000,000 movements, the stock period's count read 10,957 pages
    // from the file on SQLite, 4,318 with the rows by month.
    return {QStringLiteral("DELETE FROM dian.spmingxiyue") + (oneAccount ? QStringLiteral(" WHERE userid=:userid") : QString()),
            QStringLiteral("INSERT INTO dian.spmingxiyue (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid, "
                           "leiji) SELECT userid, spid, ckid, yue, ROUND(SUM(ruku), 4), ROUND(SUM(chuku), 4), "
                           "ROUND(SUM(CASE WHEN bdjine>0 THEN bdjine ELSE 0 END), 2), "
                           "ROUND(SUM(CASE WHEN bdjine<0 THEN -bdjine ELSE 0 END), 2), MIN(spmxid), MAX(spmxid), "
                           "ROUND(SUM(SUM(ruku)-SUM(chuku)) OVER (PARTITION BY userid, spid, ckid ORDER BY yue), 4) "
                           "FROM (%1 UNION ALL %2) x GROUP BY userid, spid, ckid, yue ORDER BY userid, yue, ckid, spid")
                .arg(rows.arg(QStringLiteral("ckid"), month, account), rows.arg(QStringLiteral("0"), month, account))};
}

bool rebuild(CAdoConn& conn, QString* error)
{
    for (const QString& s : rebuildStatements(conn.engine(), true))
        if (!conn.ExecuteSQL(Sql(s)))
            return failed(conn, error);
    return true;
}

}
