#include "documents/Numbering.h"
#include "data/Dialect.h"
#include "data/ServerTime.h"
#include "documents/LineLayout.h"

namespace numbering {

QString format(const QString& prefix, const QDate& date, qint64 serial)
{
    return prefix + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('-')
           + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
}

qint64 serialOf(const QString& prefix, const QString& number, QDate* date)
{
    // "JH-" + "2015-06-09" + "-" + at least three digits.
    constexpr int dateLength = 10;
    if (!number.startsWith(prefix) || number.size() < prefix.size() + dateLength + 4
        || number.at(prefix.size() + dateLength) != QLatin1Char('-'))
        return 0;
    const QDate d = QDate::fromString(number.mid(prefix.size(), dateLength), QStringLiteral("yyyy-MM-dd"));
    bool ok = false;
    const qint64 serial = number.mid(prefix.size() + dateLength + 1).toLongLong(&ok);
    if (!d.isValid() || !ok || serial <= 0 || format(prefix, d, serial) != number)
        return 0;
    if (date)
        *date = d;
    return serial;
}

namespace {
// Inserts the counter with `start` unless another computer has just done so;
// the unique (userid, lei) key keeps one row per kind.
bool ensureCounter(CAdoConn& conn, const QString& kind, qint64 start)
{
    return conn.ExecuteSQL(Sql("INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (:userid, :lei, :n) "
                               "ON CONFLICT DO NOTHING")
                               .bind("lei", kind)
                               .bind("n", start));
}
}

qint64 currentSerial(CAdoConn& conn, const QString& kind, bool lock)
{
    const bool forUpdate = lock && conn.engine() == Engine::PostgreSQL;
    const Sql read = Sql(QStringLiteral("SELECT bianhao FROM dian.bianhao WHERE lei=:lei AND userid=:userid%1")
                             .arg(forUpdate ? QStringLiteral(" FOR UPDATE") : QString()))
                         .bind("lei", kind);
    QVariant v = conn.Scalar(read);
    if (!v.isValid()) {
        if (!ensureCounter(conn, kind, 1))
            return 0;
        v = conn.Scalar(read);
    }
    return v.isValid() ? v.toLongLong() : 0;
}

namespace {
// Moves the counter on by one and returns the serial it moved to with the
// server time.
Sql bump(CAdoConn& conn, const QString& kind)
{
    Sql sql(QStringLiteral("UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei=:lei AND userid=:userid RETURNING bianhao, %1")
                .arg(dialect::nowExpr(conn.engine())));
    sql.bind("lei", kind);
    return sql;
}

void readTime(const CRecordset& rs, QDateTime* time)
{
    if (time)
        *time = QDateTime::fromString(dialect::timeText(rs.value(rs.columns().at(1))), dialect::kTimeFormat);
}
}

bool giveBackSerial(CAdoConn& conn, const QString& kind)
{
    return conn.ExecuteSQL(Sql("UPDATE dian.bianhao SET bianhao=bianhao-1 WHERE lei=:lei AND userid=:userid").bind("lei", kind));
}

namespace {
// The advisory lock class of claimed serials; the key is the account, kind
// and serial hashed (two that hash alike only make a serial passed over).
const QString kClaimClass = QStringLiteral("2502");

QString lockCall(const QString& function, const QString& serial)
{
    return QStringLiteral("%1(%2, hashtext(CAST(:userid AS VARCHAR) || '/' || :lei || '/' || CAST(%3 AS VARCHAR)))")
        .arg(function, kClaimClass, serial);
}

QString tryClaim(const QString& serial) { return lockCall(QStringLiteral("pg_try_advisory_xact_lock"), serial); }

// Claims `serial` of `kind`: 1 in the first column when claimed, 0 when
// another unit holds it; `also` adds columns after it. With `wait`, a unit
// holding it is waited for and the claim always made.
CRecordset claim(CAdoConn& conn, const QString& kind, qint64 serial, const QString& also, bool wait)
{
    const QString sql = wait ? QStringLiteral("SELECT 1%2 FROM (SELECT %1) w").arg(lockCall(QStringLiteral("pg_advisory_xact_lock"), QStringLiteral(":s")), also)
                             : QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END%2").arg(tryClaim(QStringLiteral(":s")), also);
    return conn.GetRecordSet(Sql(sql).bind("lei", kind).bind("s", serial));
}
}

qint64 takeSerial(CAdoConn& conn, const QString& kind, QDateTime* time)
{
    const Sql bump = numbering::bump(conn, kind);
    // A serial a claim holds is passed over, under the counter's row.
    constexpr int kTries = 1000;
    for (int i = 0; i < kTries; ++i) {
        CRecordset rs = conn.GetRecordSet(bump);
        if (rs.IsOpen() && rs.IsEOF()) {
            // First document of the kind: the counter starts at 1 and is taken at once.
            if (!ensureCounter(conn, kind, 1))
                return 0;
            rs = conn.GetRecordSet(bump);
        }
        if (!rs.IsOpen() || rs.IsEOF())
            return 0;
        readTime(rs, time);
        const qint64 serial = rs.toInt("bianhao") - 1;
        if (conn.engine() != Engine::PostgreSQL)
            return serial;
        const CRecordset claimed = claim(conn, kind, serial, QString(), false);
        if (!claimed.IsOpen() || claimed.IsEOF())
            return 0;
        if (claimed.at(0, 0).toInt() == 1)
            return serial;
    }
    return 0;
}

int claimSerial(CAdoConn& conn, const QString& kind, qint64 serial, QDateTime* time, bool wait)
{
    if (conn.engine() != Engine::PostgreSQL) {
        const QDateTime now = servertime::now(conn);
        if (time)
            *time = now;
        return now.isValid() ? 1 : -1;
    }
    const CRecordset rs = claim(conn, kind, serial, QStringLiteral(", ") + dialect::nowExpr(conn.engine()), wait);
    if (!rs.IsOpen() || rs.IsEOF())
        return -1;
    if (time)
        *time = QDateTime::fromString(dialect::timeText(rs.at(0, 1)), dialect::kTimeFormat);
    return rs.at(0, 0).toInt();
}

qint64 claimFrom(CAdoConn& conn, const QString& kind, qint64 from)
{
    if (conn.engine() != Engine::PostgreSQL)
        return from;
    // A window of serials at a time, tried in order; the first claimed ends it.
    constexpr int kWindow = 64, kWindows = 100;
    for (int w = 0; w < kWindows; ++w, from += kWindow) {
        const CRecordset rs = conn.GetRecordSet(
            Sql(QStringLiteral("SELECT s FROM generate_series(CAST(:a AS BIGINT), CAST(:a AS BIGINT) + %1) s WHERE %2 LIMIT 1")
                    .arg(kWindow - 1)
                    .arg(tryClaim(QStringLiteral("s"))))
                .bind("lei", kind)
                .bind("a", from));
        if (!rs.IsOpen())
            return 0;
        if (!rs.IsEOF())
            return rs.at(0, 0).toLongLong();
    }
    return 0;
}

Sql counterPast(const QString& kind, qint64 serial)
{
    return Sql("UPDATE dian.bianhao SET bianhao=CASE WHEN bianhao < :n THEN :n ELSE bianhao END WHERE lei=:lei AND userid=:userid")
        .bind("lei", kind)
        .bind("n", serial + 1);
}

bool numberTaken(CAdoConn& conn, const doc::DocKind& kind, const QString& number, bool* ok, bool drafts, qint64* counter)
{
    // Lines that take their state from a header row belong to it by number
    // alone: a number its header table holds in any state is taken too.
    QString sql = QStringLiteral("SELECT (SELECT count(*) FROM dian.%1 WHERE bianhao=:b AND userid=:userid)").arg(kind.numberTable);
    if (!kind.tables.isEmpty() && doc::stateHolder(kind, kind.tables.first().table) == doc::StateHolder::Header)
        sql += QStringLiteral(" + (SELECT count(*) FROM dian.%1 WHERE bianhao=:b AND userid=:userid)").arg(kind.headerTable);
    if (drafts && kind.drafts)
        sql += QStringLiteral(" + (SELECT count(*) FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid)");
    if (counter)
        sql += QStringLiteral(", (SELECT bianhao FROM dian.bianhao WHERE lei=:lei AND userid=:userid)");
    Sql q(sql);
    q.bind("b", number);
    if ((drafts && kind.drafts) || counter)
        q.bind("lei", kind.name);
    const CRecordset rs = conn.GetRecordSet(q);
    const bool read = rs.IsOpen() && !rs.IsEOF();
    if (ok)
        *ok = read;
    if (counter)
        *counter = read ? rs.at(0, 1).toLongLong() : 0;
    return read && rs.at(0, 0).toLongLong() > 0;
}
}
