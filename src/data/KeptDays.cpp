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

// An empty span's least key: greater than any key, so that the lesser of
// two least keys ignores it; its greatest key is 0.
constexpr qint64 kNoKey = std::numeric_limits<qint64>::max();
// Spans in one statement: at most four values each, within SQLite's
// parameter limit.
constexpr int kSpansPerStatement = 60;

const QString kMerge = QStringLiteral(
    " ON CONFLICT (userid, biao, ri) DO UPDATE SET "
    "shouid=CASE WHEN excluded.shouid<s.shouid THEN excluded.shouid ELSE s.shouid END, "
    "moid=CASE WHEN excluded.moid>s.moid THEN excluded.moid ELSE s.moid END, "
    "quan=CASE WHEN excluded.quan>s.quan THEN excluded.quan ELSE s.quan END");

QString bare(const QString& table) { return table.mid(table.indexOf(QLatin1Char('.')) + 1); }
// Stored times carry no zone: their arithmetic is done in UTC, where every
// hour exists once.
QDateTime timeOf(const QString& text)
{
    return QDateTime(QDate::fromString(text.left(10), dialect::kDateFormat),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")), Qt::UTC);
}
QString text(const QDateTime& t) { return t.toString(dialect::kTimeFormat); }

// A length of time whose spans are kept: the ended days, and the ended
// hours of the days not ended yet. An hour is kept under its table's name
// with kHourTag, so that no read of days ever meets one; its `ri`,
// "yyyyMMddHH", orders as its time does.
enum class Unit { Day, Hour };
const QString kHourTag = QStringLiteral("/h");

QString keptAs(Unit u, const QString& table) { return u == Unit::Day ? table : table + kHourTag; }
QString keyOf(Unit u, const QDateTime& t) { return t.toString(u == Unit::Day ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyyMMddHH")); }
QDateTime next(Unit u, const QDateTime& t, int n = 1) { return u == Unit::Day ? t.addDays(n) : t.addSecs(3600LL * n); }
QDateTime floorOf(Unit u, const QDateTime& t)
{
    return QDateTime(t.date(), u == Unit::Day ? QTime(0, 0) : QTime(t.time().hour(), 0), Qt::UTC);
}
QDateTime ceilOf(Unit u, const QDateTime& t)
{
    const QDateTime f = floorOf(u, t);
    return f == t ? t : next(u, f);
}
// The span's key of a row's time (column `t`), in SQL.
QString keyExpr(Unit u, Engine e, const QString& t = QStringLiteral("shijian"))
{
    if (e == Engine::PostgreSQL)
        return (u == Unit::Day ? QStringLiteral("to_char(%1, 'YYYY-MM-DD')") : QStringLiteral("to_char(%1, 'YYYYMMDDHH24')")).arg(t);
    return (u == Unit::Day ? QStringLiteral("substr(%1, 1, 10)")
                           : QStringLiteral("substr(%1, 1, 4) || substr(%1, 6, 2) || substr(%1, 9, 2) || substr(%1, 12, 2)"))
        .arg(t);
}

struct Span {
    qint64 lo = kNoKey, hi = 0;
    void add(qint64 l, qint64 h)
    {
        lo = qMin(lo, l);
        hi = qMax(hi, h);
    }
};

// A failed statement on the kept spans is no error of the list's: the
// connection shows none and the list reads its rows instead.
class Quiet {
public:
    explicit Quiet(AdoConnBase& conn) : m_conn(conn), m_was(conn.quiet()) { conn.setQuiet(true); }
    ~Quiet() { m_conn.setQuiet(m_was); }

private:
    AdoConnBase& m_conn;
    bool m_was;
};

// The spans [from, to) of the account's rows of `rows.table`, from the
// rows, as each engine reads them fastest (measured at 432,000 rows a
// month): PostgreSQL in one pass over the time index grouped by span;
// SQLite, which sorted that pass by its day (2.5 times the time), with a
// least and greatest key a span, each a walk of its span ("+ 0": no engine
// walks the key from the account's first row for them), in one statement.
bool computeSpans(AdoConnBase& conn, const Rows& rows, Unit u, const QDateTime& from, const QDateTime& to,
                  QHash<QString, Span>* spans)
{
    const auto read = [&](const Sql& sql, const std::function<QDateTime(const QVariant&)>& startOf) {
        return conn.ForEach(sql, [&](const QSqlRecord& r) {
            if (!r.value(1).isNull()) {
                Span s;
                s.add(r.value(1).toLongLong(), r.value(2).toLongLong());
                spans->insert(keyOf(u, startOf(r.value(0))), s);
            }
            return true;
        });
    };
    if (conn.engine() == Engine::PostgreSQL) {
        const QString group = u == Unit::Day ? QStringLiteral("CAST(shijian AS DATE)") : QStringLiteral("date_trunc('hour', shijian)");
        Sql sql(QStringLiteral("SELECT %3, min(%1), max(%1) FROM %2 "
                               "WHERE userid=:userid AND shijian >= :from AND shijian < :to GROUP BY %3")
                    .arg(rows.key, rows.table, group));
        sql.bind(QStringLiteral("from"), text(from)).bind(QStringLiteral("to"), text(to));
        return read(sql, [](const QVariant& v) { return timeOf(dialect::timeText(v)); });
    }
    for (QDateTime start = from; start < to;) {
        QStringList arms;
        Sql sql;
        int n = 0;
        QDateTime t = start;
        for (; t < to && n < kSpansPerStatement; t = next(u, t), ++n) {
            arms << QStringLiteral("SELECT %1, min(%2 + 0), max(%2 + 0) FROM %3 WHERE userid=:userid AND shijian >= :f%1 "
                                   "AND shijian < :t%1")
                        .arg(n)
                        .arg(rows.key, rows.table);
            sql.bind(QStringLiteral("f%1").arg(n), text(t)).bind(QStringLiteral("t%1").arg(n), text(next(u, t)));
        }
        sql += arms.join(QStringLiteral(" UNION ALL "));
        if (!read(sql, [&](const QVariant& v) { return next(u, start, v.toInt()); }))
            return false;
        start = t;
    }
    return true;
}

// A span computed from the rows, to be kept.
struct Computed {
    QString tag;  // biao
    QString key;  // ri
    Span span;
};

// Keeps `spans` complete, days and hours in one statement (on SQLite one
// commit); false when the table cannot be written.
bool keep(AdoConnBase& conn, const QList<Computed>& spans)
{
    for (qsizetype at = 0; at < spans.size(); at += kSpansPerStatement) {
        Sql sql(QStringLiteral("INSERT INTO %1 AS s (userid, biao, ri, shouid, moid, quan) VALUES ").arg(kKeptDays));
        QStringList values;
        for (qsizetype i = at; i < qMin(spans.size(), at + kSpansPerStatement); ++i) {
            const QString n = QString::number(i - at);
            values << QStringLiteral("(:userid, :b%1, :r%1, :l%1, :h%1, 1)").arg(n);
            sql.bind(QStringLiteral("b") + n, spans[i].tag)
                .bind(QStringLiteral("r") + n, spans[i].key)
                .bind(QStringLiteral("l") + n, spans[i].span.lo)
                .bind(QStringLiteral("h") + n, spans[i].span.hi);
        }
        sql += values.join(QStringLiteral(", ")) + kMerge;
        if (!conn.ExecuteSQL(sql))
            return false;
    }
    return true;
}

// Hours are read only of the days not kept whole, from the day of an hour
// ago: once hours from `readFrom` on are read, those of the days before the
// one before it are read by no list again (a day's margin for a reader whose
// clock was read a moment earlier) and go, so that a day's hours cost one
// day's rows. A settled sale of an older day adds its hours back: never
// read, they go the next time.
void dropOldHours(AdoConnBase& conn, const QString& table, const QDateTime& readFrom)
{
    Sql sql(QStringLiteral("DELETE FROM %1 WHERE userid=:userid AND biao=:biao AND ri < :ri").arg(kKeptDays));
    sql.bind(QStringLiteral("biao"), keptAs(Unit::Hour, table))
        .bind(QStringLiteral("ri"), keyOf(Unit::Hour, floorOf(Unit::Day, readFrom).addDays(-1)));
    conn.ExecuteSQL(sql);
}

// Adds the spans [from, to) of the account's rows to `span`: the kept ones
// as they are, the others computed, to be kept, into `computed`. Spans
// before the account's first row are empty and not kept. False when the
// kept spans cannot be read.
bool addSpans(AdoConnBase& conn, const Rows& rows, Unit u, QDateTime from, const QDateTime& to, const QDateTime& firstRow,
              Span* span, QList<Computed>* computed)
{
    from = qMax(from, floorOf(u, firstRow));
    if (from >= to)
        return true;
    const QString table = bare(rows.table);
    Sql kept(QStringLiteral("SELECT ri, shouid, moid FROM %1 WHERE userid=:userid AND biao=:biao AND ri >= :d0 "
                            "AND ri < :d1 AND quan=1")
                 .arg(kKeptDays));
    kept.bind(QStringLiteral("biao"), keptAs(u, table))
        .bind(QStringLiteral("d0"), keyOf(u, from))
        .bind(QStringLiteral("d1"), keyOf(u, to));
    QSet<QString> whole;
    if (!conn.ForEach(kept, [&](const QSqlRecord& r) {
            whole.insert(r.value(0).toString());
            span->add(r.value(1).toLongLong(), r.value(2).toLongLong());
            return true;
        }))
        return false;
    // The spans missing, a run of them at a time (the first opening of a
    // period: all of them, one run).
    for (QDateTime t = from; t < to;) {
        if (whole.contains(keyOf(u, t))) {
            t = next(u, t);
            continue;
        }
        QDateTime end = t;
        while (end < to && !whole.contains(keyOf(u, end)))
            end = next(u, end);
        QHash<QString, Span> spans;
        if (!computeSpans(conn, rows, u, t, end, &spans))
            return false;
        for (; t < end; t = next(u, t)) {
            const Span s = spans.value(keyOf(u, t));
            span->add(s.lo, s.hi);
            computed->append({keptAs(u, table), keyOf(u, t), s});
        }
    }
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
    const QString nowAt = dialect::timeText(h.value(QStringLiteral("now")));
    const QDateTime now = timeOf(nowAt), from = timeOf(period.from), to = timeOf(period.toExclusive);
    if (!now.isValid() || !from.isValid() || !to.isValid())
        return fromRows(conn, rows, period);
    const qint64 last = h.toInt(QStringLiteral("last"));
    const bool anyRow = !h.isNull(QStringLiteral("first"));
    const QDateTime firstRow = anyRow ? timeOf(dialect::timeText(h.value(QStringLiteral("first")))) : QDateTime();

    // Days that ended an hour ago or more, within the period, are kept by
    // day; the hours after them that ended an hour ago or more by hour.
    const QDateTime settled = now.addSecs(-kSettleSeconds);
    const QDateTime daysEnd = qMin(floorOf(Unit::Day, settled), ceilOf(Unit::Day, to));
    const QDateTime hoursFrom = qMax(floorOf(Unit::Hour, from), daysEnd);
    const QDateTime hoursEnd = qMin(floorOf(Unit::Hour, settled), ceilOf(Unit::Hour, to));
    Span span;
    if (anyRow) {
        bool read = true;
        {
            const Quiet quiet(conn);
            QList<Computed> computed;
            if (from < daysEnd)
                read = addSpans(conn, rows, Unit::Day, floorOf(Unit::Day, from), daysEnd, firstRow, &span, &computed);
            const qsizetype days = computed.size();
            if (read && hoursFrom < hoursEnd)
                read = addSpans(conn, rows, Unit::Hour, hoursFrom, hoursEnd, firstRow, &span, &computed);
            // Not kept: computed again next time.
            if (read && keep(conn, computed) && computed.size() > days)
                dropOldHours(conn, bare(rows.table), hoursFrom);
        }
        if (!read)
            return fromRows(conn, rows, period);
    }
    Bounds b;
    b.rows = rows;
    b.open = period.toExclusive > nowAt;
    // The rest of the period, not yet settled, from its rows.
    const QDateTime restFrom = qMax(from, qMax(daysEnd, hoursEnd));
    if (restFrom < to) {
        const std::optional<Bounds> rest = fromRows(conn, rows, {text(restFrom), period.toExclusive});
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

QStringList widenKeptSpansSql(Engine engine)
{
    QStringList sql;
    for (const Listed& l : kListed) {
        const QString table = QLatin1String(l.table), key = QLatin1String(l.key), name = kWidenTrigger + table;
        if (engine == Engine::PostgreSQL) {
            QStringList spans;
            for (const Unit u : {Unit::Day, Unit::Hour})
                spans << QStringLiteral("SELECT userid, '%1' AS biao, %2 AS ri, MIN(%3) AS lo, MAX(%3) AS hi FROM new_rows "
                                        "GROUP BY userid, %2")
                             .arg(keptAs(u, table), keyExpr(u, engine), key);
            sql << QStringLiteral("CREATE OR REPLACE FUNCTION dian.%1() RETURNS trigger LANGUAGE plpgsql AS $mirl$ BEGIN "
                                  "UPDATE %2 AS s SET shouid=LEAST(s.shouid, n.lo), moid=GREATEST(s.moid, n.hi) FROM (%3) n "
                                  "WHERE s.userid=n.userid AND s.biao=n.biao AND s.ri=n.ri; RETURN NULL; END $mirl$")
                       .arg(name, kKeptDays, spans.join(QStringLiteral(" UNION ALL ")));
            sql << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON dian.%2").arg(name, table);
            sql << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON dian.%2 REFERENCING NEW TABLE AS new_rows "
                                  "FOR EACH STATEMENT EXECUTE FUNCTION dian.%1()")
                       .arg(name, table);
            continue;
        }
        // A trigger's body names the tables of its own database bare.
        QStringList updates;
        for (const Unit u : {Unit::Day, Unit::Hour})
            updates << QStringLiteral("UPDATE jianfanwei SET shouid=min(shouid, new.%1), moid=max(moid, new.%1) "
                                      "WHERE userid=new.userid AND biao='%2' AND ri=%3;")
                           .arg(key, keptAs(u, table), keyExpr(u, engine, QStringLiteral("new.shijian")));
        sql << QStringLiteral("DROP TRIGGER IF EXISTS dian.%1").arg(name);
        sql << QStringLiteral("CREATE TRIGGER dian.%1 AFTER INSERT ON %2 BEGIN %3 END").arg(name, table, updates.join(' '));
    }
    return sql;
}

Sql mergeDocumentDays(Engine engine, const QString& number)
{
    QStringList spans;
    for (const Listed& l : kListed)
        for (const Unit u : {Unit::Day, Unit::Hour})
            spans << QStringLiteral("SELECT userid, '%1' AS biao, %2 AS ri, MIN(%3) AS lo, MAX(%3) AS hi FROM dian.%4 "
                                    "WHERE userid=:userid AND bianhao=:number GROUP BY userid, %2")
                         .arg(keptAs(u, QLatin1String(l.table)), keyExpr(u, engine), QLatin1String(l.key), QLatin1String(l.table));
    // In one statement, by table and span: two settlements of one day take
    // the rows in the same order. Kept as not whole (quan 0) where the span
    // was not kept: a reader computes it from its rows.
    Sql sql(QStringLiteral("INSERT INTO %1 AS s (userid, biao, ri, shouid, moid, quan) "
                           "SELECT userid, biao, ri, lo, hi, 0 FROM (%2) d WHERE 1=1 ORDER BY biao, ri")
                .arg(kKeptDays, spans.join(QStringLiteral(" UNION ALL ")))
            + kMerge);
    sql.bind(QStringLiteral("number"), number);
    return sql;
}

}
