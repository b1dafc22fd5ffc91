#include "documents/Numbering.h"
#include "data/Dialect.h"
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
// Moves the counter on by one, only while it holds `expected` when that is
// given, and returns the serial it moved to with the server time.
Sql bump(CAdoConn& conn, const QString& kind, qint64 expected = 0)
{
    Sql sql(QStringLiteral("UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei=:lei AND userid=:userid%1 "
                           "RETURNING bianhao, %2")
                .arg(expected != 0 ? QStringLiteral(" AND bianhao=:expected") : QString(), dialect::nowExpr(conn.engine())));
    sql.bind("lei", kind);
    if (expected != 0)
        sql.bind("expected", expected);
    return sql;
}

void readTime(const CRecordset& rs, QDateTime* time)
{
    if (time)
        *time = QDateTime::fromString(dialect::timeText(rs.value(rs.columns().at(1))), dialect::kTimeFormat);
}
}

int takeShownSerial(CAdoConn& conn, const QString& kind, qint64 shown, QDateTime* time)
{
    const CRecordset rs = conn.GetRecordSet(bump(conn, kind, shown));
    if (!rs.IsOpen())
        return -1;
    if (rs.IsEOF())
        return 0;
    readTime(rs, time);
    return 1;
}

qint64 takeSerial(CAdoConn& conn, const QString& kind, QDateTime* time)
{
    const Sql bump = numbering::bump(conn, kind);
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
    return rs.toInt("bianhao") - 1;
}

bool numberTaken(CAdoConn& conn, const doc::DocKind& kind, const QString& number, bool* ok, bool drafts)
{
    // Lines that take their state from a header row belong to it by number
    // alone: a number its header table holds in any state is taken too.
    QString sql = QStringLiteral("SELECT (SELECT count(*) FROM dian.%1 WHERE bianhao=:b AND userid=:userid)").arg(kind.numberTable);
    if (!kind.tables.isEmpty() && doc::stateHolder(kind, kind.tables.first().table) == doc::StateHolder::Header)
        sql += QStringLiteral(" + (SELECT count(*) FROM dian.%1 WHERE bianhao=:b AND userid=:userid)").arg(kind.headerTable);
    if (drafts && kind.drafts)
        sql += QStringLiteral(" + (SELECT count(*) FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid)");
    Sql q(sql);
    q.bind("b", number);
    if (drafts && kind.drafts)
        q.bind("lei", kind.name);
    const QVariant v = conn.Scalar(q);
    if (ok)
        *ok = v.isValid();
    return v.toLongLong() > 0;
}
}
