#include "data/KeptDays.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <functional>
#include <limits>

namespace keybounds {

namespace {
// The tables whose days are kept, with their keys.
struct Listed {
    const char* table;
    const char* key;
};
constexpr Listed kListed[] = {{"spmingxi", "spmxid"}, {"spxsmingxi", "xsmxid"}, {"spxschengben", "xscbid"}};

// An empty day's least key: greater than any key, so that the lesser of
// two least keys ignores it; its greatest key is 0.
constexpr qint64 kNoKey = std::numeric_limits<qint64>::max();
// Days in one statement: at most three values each, within SQLite's
// parameter limit.
constexpr int kDaysPerStatement = 60;

const QString kMerge = QStringLiteral(
    " ON CONFLICT (userid, biao, ri) DO UPDATE SET "
    "shouid=CASE WHEN excluded.shouid<s.shouid THEN excluded.shouid ELSE s.shouid END, "
    "moid=CASE WHEN excluded.moid>s.moid THEN excluded.moid ELSE s.moid END, "
    "quan=CASE WHEN excluded.quan>s.quan THEN excluded.quan ELSE s.quan END");

QString bare(const QString& table) { return table.mid(table.indexOf(QLatin1Char('.')) + 1); }
QDateTime timeOf(const QString& text) { return QDateTime::fromString(text, dialect::kTimeFormat); }
QString dayText(const QDate& d) { return d.toString(dialect::kDateFormat); }

struct Span {
    qint64 lo = kNoKey, hi = 0;
    void add(qint64 l, qint64 h)
    {
        lo = qMin(lo, l);
        hi = qMax(hi, h);
    }
};

// A failed statement on the kept days is no error of the list's: the
// connection shows none and the list reads its rows instead.
class Quiet {
public:
    explicit Quiet(AdoConnBase& conn) : m_conn(conn), m_was(conn.quiet()) { conn.setQuiet(true); }
    ~Quiet() { m_conn.setQuiet(m_was); }

private:
    AdoConnBase& m_conn;
    bool m_was;
};

// The days [from, to) of the account's rows of `rows.table`, from the rows,
// as each engine reads them fastest (measured at 432,000 rows a month):
// PostgreSQL in one pass over the time index grouped by day; SQLite, which
// sorted that pass by its day (2.5 times the time), with a least and
// greatest key a day, each a walk of its day ("+ 0": no engine walks the
// key from the account's first row for them), in one statement.
bool computeDays(AdoConnBase& conn, const Rows& rows, const QDate& from, const QDate& to, QHash<QString, Span>* days)
{
    const auto read = [&](const Sql& sql, const std::function<QDate(const QVariant&)>& dayOf) {
        return conn.ForEach(sql, [&](const QSqlRecord& r) {
            if (!r.value(1).isNull()) {
                Span s;
                s.add(r.value(1).toLongLong(), r.value(2).toLongLong());
                days->insert(dayText(dayOf(r.value(0))), s);
            }
            return true;
        });
    };
    const auto time = [](const QDate& d) { return d.startOfDay().toString(dialect::kTimeFormat); };
    if (conn.engine() == Engine::PostgreSQL) {
        Sql sql(QStringLiteral("SELECT CAST(shijian AS DATE), min(%1), max(%1) FROM %2 "
                               "WHERE userid=:userid AND shijian >= :from AND shijian < :to GROUP BY CAST(shijian AS DATE)")
                    .arg(rows.key, rows.table));
        sql.bind(QStringLiteral("from"), time(from)).bind(QStringLiteral("to"), time(to));
        return read(sql, [](const QVariant& v) { return QDate::fromString(dialect::dateText(v), dialect::kDateFormat); });
    }
    for (QDate start = from; start < to;) {
        const QDate end = qMin(to, start.addDays(kDaysPerStatement));
        QStringList arms;
        Sql sql;
        int n = 0;
        for (QDate d = start; d < end; d = d.addDays(1), ++n) {
            arms << QStringLiteral("SELECT %1, min(%2 + 0), max(%2 + 0) FROM %3 WHERE userid=:userid AND shijian >= :f%1 "
                                   "AND shijian < :t%1")
                        .arg(n)
                        .arg(rows.key, rows.table);
            sql.bind(QStringLiteral("f%1").arg(n), time(d)).bind(QStringLiteral("t%1").arg(n), time(d.addDays(1)));
        }
        sql += arms.join(QStringLiteral(" UNION ALL "));
        if (!read(sql, [&](const QVariant& v) { return start.addDays(v.toInt()); }))
            return false;
        start = end;
    }
    return true;
}

// Keeps `days` complete; false when the table cannot be written.
bool keep(AdoConnBase& conn, const QString& table, const QList<QPair<QString, Span>>& days)
{
    for (qsizetype at = 0; at < days.size(); at += kDaysPerStatement) {
        Sql sql(QStringLiteral("INSERT INTO %1 AS s (userid, biao, ri, shouid, moid, quan) VALUES ").arg(kKeptDays));
        QStringList values;
        for (qsizetype i = at; i < qMin(days.size(), at + kDaysPerStatement); ++i) {
            const QString n = QString::number(i - at);
            values << QStringLiteral("(:userid, :biao, :r%1, :l%1, :h%1, 1)").arg(n);
            sql.bind(QStringLiteral("r") + n, days[i].first)
                .bind(QStringLiteral("l") + n, days[i].second.lo)
                .bind(QStringLiteral("h") + n, days[i].second.hi);
        }
        sql += values.join(QStringLiteral(", ")) + kMerge;
        sql.bind(QStringLiteral("biao"), table);
        if (!conn.ExecuteSQL(sql))
            return false;
    }
    return true;
}

// Adds the days [from, to) of the account's rows to `span`: the kept ones
// as they are, the others computed and kept. Days before the account's
// first row are empty and not kept. False when the kept days cannot be read.
bool addDays(AdoConnBase& conn, const Rows& rows, QDate from, const QDate& to, const QDate& firstRow, Span* span)
{
    from = qMax(from, firstRow);
    if (from >= to)
        return true;
    const QString table = bare(rows.table);
    Sql kept(QStringLiteral("SELECT ri, shouid, moid FROM %1 WHERE userid=:userid AND biao=:biao AND ri >= :d0 "
                            "AND ri < :d1 AND quan=1")
                 .arg(kKeptDays));
    kept.bind(QStringLiteral("biao"), table).bind(QStringLiteral("d0"), dayText(from)).bind(QStringLiteral("d1"), dayText(to));
    QSet<QString> whole;
    if (!conn.ForEach(kept, [&](const QSqlRecord& r) {
            whole.insert(r.value(0).toString());
            span->add(r.value(1).toLongLong(), r.value(2).toLongLong());
            return true;
        }))
        return false;
    // The days missing, a run of them at a time (the first opening of a
    // period: all of them, one run).
    QList<QPair<QString, Span>> computed;
    for (QDate d = from; d < to;) {
        if (whole.contains(dayText(d))) {
            d = d.addDays(1);
            continue;
        }
        QDate end = d;
        while (end < to && !whole.contains(dayText(end)))
            end = end.addDays(1);
        QHash<QString, Span> days;
        if (!computeDays(conn, rows, d, end, &days))
            return false;
        for (; d < end; d = d.addDays(1)) {
            const Span s = days.value(dayText(d));
            span->add(s.lo, s.hi);
            computed.append({dayText(d), s});
        }
    }
    keep(conn, table, computed);  // not kept: computed again next time
    return true;
}
}

std::optional<Bounds> fromKeptDays(AdoConnBase& conn, const Rows& rows, const dialect::Period& period)
{
    // The time now, the account's first row's time and last key, at once.
    Sql head(QStringLiteral("SELECT %1 AS now, (SELECT min(shijian) FROM %2 WHERE userid=:userid) AS first, "
                            "(SELECT max(%3) FROM %2 WHERE userid=:userid) AS last")
                 .arg(dialect::nowExpr(conn.engine()), rows.table, rows.key));
    const CRecordset h = conn.GetRecordSet(head);
    if (!h.IsOpen() || h.IsEOF())
        return std::nullopt;
    const QString nowText = dialect::timeText(h.value(QStringLiteral("now")));
    const QDateTime now = timeOf(nowText), from = timeOf(period.from), to = timeOf(period.toExclusive);
    if (!now.isValid() || !from.isValid() || !to.isValid())
        return fromRows(conn, rows, period);
    const qint64 last = h.toInt(QStringLiteral("last"));
    const bool anyRow = !h.isNull(QStringLiteral("first"));
    const QDate firstRow = anyRow ? timeOf(dialect::timeText(h.value(QStringLiteral("first")))).date() : QDate();

    // Days that ended an hour ago or more, within the period, are kept.
    const QDate periodEnd = to.time() == QTime(0, 0) ? to.date() : to.date().addDays(1);
    const QDate keptEnd = qMin(now.addSecs(-kSettleSeconds).date(), periodEnd);
    Span span;
    if (anyRow && from.date() < keptEnd) {
        bool read;
        {
            const Quiet quiet(conn);
            read = addDays(conn, rows, from.date(), keptEnd, firstRow, &span);
        }
        if (!read)
            return fromRows(conn, rows, period);
    }
    Bounds b;
    b.rows = rows;
    b.open = period.toExclusive > nowText;
    // The rest of the period, not yet settled, from its rows.
    const QDateTime restFrom = qMax(from, keptEnd.startOfDay());
    if (restFrom < to) {
        const std::optional<Bounds> rest =
            fromRows(conn, rows, {restFrom.toString(dialect::kTimeFormat), period.toExclusive});
        if (!rest)
            return std::nullopt;
        // An empty rest's least key is the one after the last: no bound.
        span.lo = qMin(span.lo, rest->lo);
        if (!rest->open && rest->lo <= rest->hi)
            span.hi = qMax(span.hi, rest->hi);
    }
    b.lo = span.lo == kNoKey ? last + 1 : span.lo;
    b.hi = span.hi >= b.lo ? span.hi : b.lo - 1;
    return b;
}

Sql mergeDocumentDays(Engine engine, const QString& number)
{
    const QString day = engine == Engine::PostgreSQL ? QStringLiteral("to_char(shijian, 'YYYY-MM-DD')")
                                                      : QStringLiteral("substr(shijian, 1, 10)");
    QStringList days;
    for (const Listed& l : kListed)
        days << QStringLiteral("SELECT userid, '%1' AS biao, %2 AS ri, MIN(%3) AS lo, MAX(%3) AS hi FROM dian.%1 "
                               "WHERE userid=:userid AND bianhao=:number GROUP BY userid, %2")
                    .arg(QLatin1String(l.table), day, QLatin1String(l.key));
    // In one statement, by table and day: two settlements of one day take
    // the rows in the same order. Kept as not whole (quan 0) where the day
    // was not kept: a reader computes it from its rows.
    Sql sql(QStringLiteral("INSERT INTO %1 AS s (userid, biao, ri, shouid, moid, quan) "
                           "SELECT userid, biao, ri, lo, hi, 0 FROM (%2) d WHERE 1=1 ORDER BY biao, ri")
                .arg(kKeptDays, days.join(QStringLiteral(" UNION ALL ")))
            + kMerge);
    sql.bind(QStringLiteral("number"), number);
    return sql;
}

}
