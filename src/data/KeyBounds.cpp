#include "data/KeyBounds.h"

#include "data/KeptDays.h"
#include "data/ServerTime.h"

#include <limits>

namespace keybounds {

std::optional<Bounds> read(AdoConnBase& conn, const Rows& rows, const dialect::Period& period)
{
    std::optional<Bounds> b = rows.equal.isEmpty() ? fromKeptDays(conn, rows, period) : fromRows(conn, rows, period);
    // PostgreSQL plans for the values: the rows' last key as the upper bound
    // of a period not yet ended, a value it cannot know, made the range a
    // narrow guess, for which it walked the period's time index and sorted
    // it (25 ms at 14,400 rows a day, the last five days' first page); with
    // the greatest key there is it estimates the range from the lower bound
    // and walks the key. SQLite keeps the last key: with a two-sided range
    // it walks the key.
    if (b && b->open && conn.engine() == Engine::PostgreSQL) {
        b->open = false;
        b->hi = std::numeric_limits<qint64>::max();
    }
    return b;
}

QList<QPair<QString, QVariant>> spanValues(const QString& prefix, const std::optional<Bounds>& b)
{
    return {{prefix + QStringLiteral("_lo"), b ? b->lo : std::numeric_limits<qint64>::min()},
            {prefix + QStringLiteral("_hi"), b && !b->open ? b->hi : std::numeric_limits<qint64>::max()}};
}

std::optional<Bounds> fromRows(AdoConnBase& conn, const Rows& rows, const dialect::Period& period)
{
    // Why the bounds stay true until the list is read again from its start:
    // a row written later gets a key above every one read here, which the
    // upper bound of a period not yet ended takes in; into a period that has
    // ended only a settled counter sale writes (with its own older time).
    // The bounds are the least and greatest key of the period's own rows,
    // whatever order keys and times are in; they are read through the time
    // index ("+ 0": no engine walks the key from the account's first row for
    // them) and only where the account's own first or last key does not give
    // them: the first when nothing lies before the period, the last when
    // nothing lies after it. Each test is one probe of the time index, as
    // the least or greatest time: PostgreSQL ran EXISTS as a sequential
    // scan that met its first row after 771,600 others.
    const bool ended = period.toExclusive <= servertime::nowText(conn);
    QString account = QStringLiteral("FROM %1 WHERE userid=:userid").arg(rows.table);
    for (int i = 0; i < rows.equal.size(); ++i)
        account += QStringLiteral(" AND %1=:eq%2").arg(rows.equal[i].first).arg(i);
    const QString inPeriod = account + QStringLiteral(" AND shijian >= :from AND shijian < :to");
    const QString k = rows.key;
    Sql sql(QStringLiteral("SELECT (SELECT max(%3) %1) AS last, "
                           "CASE WHEN (SELECT min(shijian) %1) < :from THEN (SELECT min(%3 + 0) %2) "
                           "ELSE (SELECT min(%3) %1) END AS lo, "
                           "CASE WHEN :ended = 1 AND (SELECT max(shijian) %1) >= :to THEN (SELECT max(%3 + 0) %2) "
                           "ELSE (SELECT max(%3) %1) END AS hi")
                .arg(account, inPeriod, k));
    for (int i = 0; i < rows.equal.size(); ++i)
        sql.bind(QStringLiteral("eq%1").arg(i), rows.equal[i].second);
    sql.bind(QStringLiteral("from"), period.from)
        .bind(QStringLiteral("to"), period.toExclusive)
        .bind(QStringLiteral("ended"), ended ? 1 : 0);
    const CRecordset r = conn.GetRecordSet(sql);
    if (!r.IsOpen() || r.IsEOF())
        return std::nullopt;
    Bounds b;
    b.rows = rows;
    b.open = !ended;
    // No key: nothing in the period yet, an empty run after the last key.
    b.lo = r.isNull(QStringLiteral("lo")) ? r.toInt(QStringLiteral("last")) + 1 : r.toInt(QStringLiteral("lo"));
    b.hi = r.isNull(QStringLiteral("hi")) ? b.lo - 1 : r.toInt(QStringLiteral("hi"));
    return b;
}

}
