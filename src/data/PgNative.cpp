#include "data/PgNative.h"
#include "data/ChangeLog.h"
#include "data/Database.h"
#include "data/PgSession.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTimeZone>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <libpq-fe.h>
#include <vector>

namespace pgnative {
namespace nativeparts {  // named: the library compiles in batches of files

// The type ids Qt's driver tells apart, and what it makes of them; every
// other type is read as text. (Its "oid" is 2278, as the driver has it.)
QMetaType typeOf(Oid t)
{
    switch (t) {
    case 16: return QMetaType(QMetaType::Bool);
    case 20: return QMetaType(QMetaType::LongLong);
    case 21: case 23: case 2278: case 24: case 28: case 29: return QMetaType(QMetaType::Int);
    case 1700: case 700: case 701: return QMetaType(QMetaType::Double);
    case 702: case 703: case 1082: return QMetaType(QMetaType::QDate);
    case 1083: case 1266: return QMetaType(QMetaType::QTime);
    case 1114: case 1184: return QMetaType(QMetaType::QDateTime);
    case 17: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}
constexpr Oid kNumeric = 1700;

Shape shapeOf(const QString& text)
{
    // A batch's joined texts are long and many: the texts kept are bounded
    // in number and in size.
    thread_local QHash<QString, Shape> shapes;
    thread_local qsizetype kept = 0;
    const auto found = shapes.constFind(text);
    if (found != shapes.cend())
        return *found;
    if (shapes.size() > 1024 || kept > 32 * 1024 * 1024) {
        shapes.clear();
        kept = 0;
    }
    kept += text.size() * 3;
    Shape s;
    QString out;
    out.reserve(text.size() + 16);
    QHash<QStringView, int> numbers;
    qsizetype copied = 0;
    const QStringView all(text);
    Sql::eachPlaceholder(all, [&](qsizetype from, qsizetype to) {
        const QStringView name = all.sliced(from, to - from);
        int n = numbers.value(name, 0);
        if (n == 0) {
            s.names << QLatin1Char(':') + name.toString();
            n = int(s.names.size());
            numbers.insert(name, n);
        }
        out.append(all.sliced(copied, from - 1 - copied));
        out.append(Sql::numbered(u"$", n));
        copied = to;
    });
    out.append(all.sliced(copied));
    s.text = out.toUtf8();
    shapes.insert(text, s);
    return s;
}

QHash<QString, std::shared_ptr<Session>>& sessions()
{
    thread_local QHash<QString, std::shared_ptr<Session>> all;
    return all;
}

QString translated(const char* text) { return QCoreApplication::translate("QPSQLResult", text); }

// The error as Qt's driver makes it: the server's message and its SQLSTATE.
QSqlError errorOf(const char* what, PGconn* conn, const PGresult* r)
{
    const char* message = r ? PQresultErrorMessage(r) : nullptr;
    QString text = QString::fromUtf8(message && *message ? message : PQerrorMessage(conn));
    QString code;
    if (r) {
        code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        text += QStringLiteral("(%1)").arg(code);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + translated(what), text, QSqlError::StatementError, code);
}

// Rows of one statement: all at once, or one result a row (libpq's single
// row mode) for a streaming read. A QSqlQuery steps through them.
class NativeResult final : public QSqlResult {
public:
    explicit NativeResult(std::shared_ptr<Session> session) : QSqlResult(session->driver), m_session(std::move(session))
    {
        setForwardOnly(true);
        setNumericalPrecisionPolicy(m_session->precision);
    }
    ~NativeResult() override { release(); }

    // The first result of the statement (all its rows, or the first row of a stream).
    bool start(PGresult* r, bool streaming)
    {
        m_streaming = streaming;
        m_result = r;
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE) {
            m_session->streaming = this;
        } else if (m_streaming) {
            // No rows, a statement that returns none, or a failure: the
            // connection is free once libpq has handed over its last result.
            while (PGresult* rest = PQgetResult(m_session->conn))
                PQclear(rest);
            endStream();
        }
        if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE && status != PGRES_COMMAND_OK) {
            setLastError(errorOf("Unable to create query", m_session->conn, r));
            release();
            setActive(false);
            return false;
        }
        const bool rows = PQnfields(r) > 0;
        setSelect(rows);
        setActive(true);
        // Qt's driver reads a statement that returns rows one row at a
        // time and so tells 0 rows affected for it; callers know that.
        m_affected = rows ? 0 : QByteArray(PQcmdTuples(r)).toInt();
        return true;
    }

    void fail(const QSqlError& e)
    {
        setLastError(e);
        setActive(false);
    }

    // The rest of a streaming read, taken into memory.
    void settle()
    {
        if (!m_streaming || m_ended)
            return;
        while (PGresult* r = PQgetResult(m_session->conn))
            m_buffered.push_back(r);
        endStream();
    }

protected:
    QVariant data(int i) override;
    bool isNull(int i) override { return m_result && PQgetisnull(m_result, row(), i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override
    {
        while (at() < i)
            if (!fetchNext())
                return false;
        return at() == i;
    }
    bool fetchFirst() override
    {
        if (at() != QSql::BeforeFirstRow || !m_result || PQntuples(m_result) == 0)
            return false;
        setAt(0);
        return true;
    }
    bool fetchLast() override { return false; }
    bool fetchNext() override;
    int size() override { return -1; }
    int numRowsAffected() override { return m_affected; }
    QSqlRecord record() const override;
    void detachFromResultSet() override { release(); }

private:
    int row() const { return m_streaming ? 0 : at(); }
    PGresult* nextStreamed();
    void endStream()
    {
        m_ended = true;
        if (m_session->streaming == this)
            m_session->streaming = nullptr;
    }
    void release()
    {
        if (m_streaming && !m_ended) {
            // Stopped early: the connection takes nothing else until the rest is read.
            while (PGresult* r = PQgetResult(m_session->conn))
                PQclear(r);
            endStream();
        }
        for (PGresult* r : m_buffered)
            PQclear(r);
        m_buffered.clear();
        if (m_result)
            PQclear(m_result);
        m_result = nullptr;
    }

    std::shared_ptr<Session> m_session;
    PGresult* m_result = nullptr;
    std::deque<PGresult*> m_buffered;
    bool m_streaming = false;
    bool m_ended = false;
    int m_affected = 0;
    mutable QSqlRecord m_record;
    mutable bool m_recordMade = false;
};

void settleStream(Session& s)
{
    if (s.streaming)
        s.streaming->settle();
}

void endDriversRead(Session& s)
{
    // A read of Qt's driver left with rows still coming (a kept query
    // finished before its last row): the next statement ends it, as the
    // driver's own next statement would.
    if (PQtransactionStatus(s.conn) == PQTRANS_ACTIVE)
        while (PGresult* r = PQgetResult(s.conn))
            PQclear(r);
}

PGresult* NativeResult::nextStreamed()
{
    if (!m_buffered.empty()) {
        PGresult* r = m_buffered.front();
        m_buffered.pop_front();
        return r;
    }
    return m_ended ? nullptr : PQgetResult(m_session->conn);
}

bool NativeResult::fetchNext()
{
    if (!isActive() || !m_result)
        return false;
    if (at() == QSql::BeforeFirstRow)
        return fetchFirst();
    if (!m_streaming) {
        if (at() + 1 >= PQntuples(m_result))
            return false;
        setAt(at() + 1);
        return true;
    }
    PGresult* next = nextStreamed();
    if (next && PQresultStatus(next) == PGRES_SINGLE_TUPLE) {
        PQclear(m_result);
        m_result = next;
        setAt(at() + 1);
        return true;
    }
    // The end of the rows, or a failure after some of them.
    if (next && PQresultStatus(next) != PGRES_TUPLES_OK)
        setLastError(errorOf("Unable to get result", m_session->conn, next));
    if (next)
        PQclear(next);
    if (!m_ended) {
        while (PGresult* r = PQgetResult(m_session->conn))
            PQclear(r);
        endStream();
    }
    return false;
}

QVariant NativeResult::data(int i)
{
    if (!m_result || i < 0 || i >= PQnfields(m_result))
        return {};
    const Oid oid = PQftype(m_result, i);
    const QMetaType type = typeOf(oid);
    if (PQgetisnull(m_result, row(), i))
        return QVariant(type, nullptr);
    const char* val = PQgetvalue(m_result, row(), i);
    const int len = PQgetlength(m_result, row(), i);
    const QByteArray bytes = QByteArray::fromRawData(val, len);
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(val[0] == 't');
    case QMetaType::QString:
        return QString::fromUtf8(val, len);
    case QMetaType::LongLong:
        if (val[0] == '-')
            return bytes.toLongLong();
        return bytes.toULongLong();  // as the driver gives a bigint that is not negative
    case QMetaType::Int:
        return std::atoi(val);
    case QMetaType::Double: {
        if (oid == kNumeric && numericalPrecisionPolicy() == QSql::HighPrecision)
            return QString::fromLatin1(val, len);
        bool ok = false;
        double d = bytes.toDouble(&ok);
        if (!ok) {
            if (qstricmp(val, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(val, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(val, "-Infinity") == 0)
                d = -qInf();
            else
                return {};
        }
        if (oid == kNumeric) {
            if (numericalPrecisionPolicy() == QSql::LowPrecisionInt64)
                return QVariant(qlonglong(d));
            if (numericalPrecisionPolicy() == QSql::LowPrecisionInt32)
                return QVariant(int(d));
        }
        return d;
    }
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(val, len), Qt::ISODate);
    case QMetaType::QDateTime: {
        // "2026-12-16 13:05:06[.5][+08[:00]]": a time with an offset is
        // the same instant in the local zone, one without it a local time.
        QString text = QString::fromLatin1(val, len);
        if (text.size() > 3 && (text[text.size() - 3] == QLatin1Char('+') || text[text.size() - 3] == QLatin1Char('-')))
            text += QLatin1String(":00");
        return QDateTime::fromString(text, Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &n);
        const QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return out;
    }
    default:
        return {};
    }
}

QSqlRecord NativeResult::record() const
{
    if (!isActive() || !isSelect() || !m_result)
        return {};
    if (m_recordMade)
        return m_record;
    constexpr int kHeader = 4;  // the length word a type modifier counts in
    const int count = PQnfields(m_result);
    for (int i = 0; i < count; ++i) {
        QSqlField f(QString::fromUtf8(PQfname(m_result, i)), typeOf(PQftype(m_result, i)));
        int length = PQfsize(m_result, i);
        int precision = PQfmod(m_result, i);
        switch (PQftype(m_result, i)) {
        case 1114:
        case 1184:
            precision = 3;
            break;
        case kNumeric:
            if (precision != -1) {
                length = precision >> 16;
                precision = (precision - kHeader) & 0xffff;
            }
            break;
        case 1560:  // bit
        case 1562:  // varbit
            length = precision;
            precision = -1;
            break;
        default:
            if (length == -1 && precision >= kHeader) {
                length = precision - kHeader;
                precision = -1;
            }
        }
        f.setLength(length);
        f.setPrecision(precision);
        m_record.append(f);
    }
    m_recordMade = true;
    return m_record;
}

// Whether Qt's driver would send the value as NULL.
bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

// The session's time zone, which the server reads a time without an offset in.
const QTimeZone& serverZone(Session& s)
{
    const QByteArray name(PQparameterStatus(s.conn, "TimeZone"));
    if (name != s.zoneName || !s.zone.isValid()) {
        s.zoneName = name;
        s.zone = QTimeZone(name);
        if (!s.zone.isValid())
            s.zone = QTimeZone::utc();
    }
    return s.zone;
}

// A number's text: a posting sends thousands, and QByteArray::number goes
// through the locale machinery.
template <class T>
QByteArray digits(T n)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return QByteArray(buffer, end - buffer);
}

// A value as the text the server reads for the parameter's type.
QByteArray valueText(const QVariant& v, Session& s)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return digits(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return digits(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        return digits(d);  // the shortest text that reads back as the same double, as Qt's driver writes it
    }
    case QMetaType::QByteArray:
        return QByteArrayLiteral("\\x") + v.toByteArray().toHex();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime: {
        // Qt's driver sends the instant; a timestamp column takes it as the
        // wall time of the session's zone. The same here, with its offset,
        // which a timestamp ignores and a timestamptz reads.
        const QDateTime at = v.toDateTime().toTimeZone(serverZone(s));
        const int offset = at.offsetFromUtc();
        const int minutes = qAbs(offset) / 60;
        return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1()
            + QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60).toLatin1();
    }
    default:
        return v.toString().toUtf8();
    }
}

std::shared_ptr<Session> sessionOf(const QString& connection)
{
    auto& s = sessions()[connection];
    if (s && s->conn)
        return s;
    const QSqlDatabase db = Database::connection(connection);
    PGconn* conn = handleOf(db);
    if (!conn)
        return {};
    s = std::make_shared<Session>();
    s->conn = conn;
    s->driver = db.driver();
    s->precision = db.numericalPrecisionPolicy();
    return s;
}

Session* existingSession(const QString& connection)
{
    const auto it = sessions().constFind(connection);
    return it == sessions().cend() ? nullptr : it->get();
}

QByteArray newStatementName(Session& s) { return "mirl_" + QByteArray::number(++s.made); }

// Lets go of the connection's prepared statements when they have grown
// many (texts with lists of many lengths), between transactions only.
void trimKept(Session& s)
{
    if (s.kept.size() < 256 || PQtransactionStatus(s.conn) != PQTRANS_IDLE)
        return;
    QByteArray all;
    for (const QByteArray& name : std::as_const(s.kept))
        all += "DEALLOCATE " + name + ';';
    PQclear(PQexec(s.conn, all.constData()));
    s.kept.clear();
}

// The values of a statement's parameters, in the order of $n.
Statement statementOf(Session& s, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit, Plan plan)
{
    Statement st;
    st.key = text;
    st.shape = shapeOf(text);
    st.plan = plan;
    const qsizetype n = st.shape.names.size();
    st.values.resize(static_cast<size_t>(n));
    st.isNull.assign(static_cast<size_t>(n), true);
    // Values are mostly bound in the order their names first stand in the
    // text: followed in step, looked up by name where they are not.
    QHash<QStringView, qsizetype> byName;
    qsizetype next = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& name = st.shape.names[i];
        const QVariant* value = nullptr;
        if (implicit && implicit->first == name) {
            value = &implicit->second;  // the connection's own value wins, as it is bound last
        } else if (next < binds.size() && binds[next].first == name) {
            value = &binds[next++].second;
        } else {
            if (byName.isEmpty())
                for (qsizetype b = 0; b < binds.size(); ++b)
                    byName.insert(QStringView(binds[b].first), b);
            const auto at = byName.constFind(QStringView(name));
            if (at != byName.cend())
                value = &binds[*at].second;
        }
        if (value && !isNullValue(*value)) {
            st.values[size_t(i)] = valueText(*value, s);
            st.isNull[size_t(i)] = false;
        }
    }
    return st;
}

std::vector<const char*> pointersOf(const Statement& st)
{
    std::vector<const char*> out(st.values.size(), nullptr);
    for (size_t i = 0; i < out.size(); ++i)
        if (!st.isNull[i])
            out[i] = st.values[i].constData();
    return out;
}

}  // namespace nativeparts

PGconn* handleOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver's handle names libpq's struct ("pg_conn*") or its typedef.
    if (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

using namespace nativeparts;

std::unique_ptr<QSqlQuery> run(const QString& connection, const QString& text, const Binds& binds,
                               const QPair<QString, QVariant>* implicit, Plan plan, bool stream)
{
    const std::shared_ptr<Session> session = sessionOf(connection);
    if (!session)
        return {};
    Session& s = *session;
    settleStream(s);
    endDriversRead(s);

    const Statement st = statementOf(s, text, binds, implicit, plan);
    auto* result = new NativeResult(session);
    auto query = std::make_unique<QSqlQuery>(result);
    if (!s.waiting.empty()) {
        // With the statements waiting, in one round trip; its rows come at
        // once (the pipeline ends before the caller steps through them).
        PGresult* r = nullptr;
        const QSqlError failed = sendWaiting(s, &st, false, &r);
        if (failed.isValid())
            result->fail(failed);
        else
            result->start(r, false);
        return query;
    }
    const int count = int(st.values.size());
    const std::vector<const char*> values = pointersOf(st);
    if (plan == Plan::ForValues) {
        if (!stream) {
            result->start(PQexecParams(s.conn, st.shape.text.constData(), count, nullptr, values.data(), nullptr, nullptr, 0), false);
            return query;
        }
        if (!PQsendQueryParams(s.conn, st.shape.text.constData(), count, nullptr, values.data(), nullptr, nullptr, 0)) {
            result->fail(errorOf("Unable to send query", s.conn, nullptr));
            return query;
        }
    } else {
        auto kept = s.kept.constFind(text);
        if (kept == s.kept.cend()) {
            trimKept(s);
            const QByteArray name = newStatementName(s);
            PGresult* made = PQprepare(s.conn, name.constData(), st.shape.text.constData(), count, nullptr);
            const bool ok = made && PQresultStatus(made) == PGRES_COMMAND_OK;
            if (!ok)
                result->fail(errorOf("Unable to prepare statement", s.conn, made));
            PQclear(made);
            if (!ok)
                return query;
            kept = s.kept.insert(text, name);
        }
        if (!stream) {
            result->start(PQexecPrepared(s.conn, kept->constData(), count, values.data(), nullptr, nullptr, 0), false);
            return query;
        }
        if (!PQsendQueryPrepared(s.conn, kept->constData(), count, values.data(), nullptr, nullptr, 0)) {
            result->fail(errorOf("Unable to send query", s.conn, nullptr));
            return query;
        }
    }
    PQsetSingleRowMode(s.conn);
    result->start(PQgetResult(s.conn), true);
    return query;
}

namespace {
// The catalogs' tables whose file has grown past twice the pages their
// statistics saw and past 8 pages more, where the connection's role may
// analyse them; never analysed ones (the planner assumes 10 pages) left out.
QByteArray outgrownTables()
{
    QStringList schemas;
    for (const QString& c : Database::catalogs())
        schemas << QLatin1Char('\'') + c + QLatin1Char('\'');
    return QStringLiteral("SELECT quote_ident(n.nspname) || '.' || quote_ident(c.relname) FROM pg_class c "
                          "JOIN pg_namespace n ON n.oid=c.relnamespace WHERE c.relkind='r' AND n.nspname IN (%1) "
                          "AND c.reltuples >= 0 AND pg_has_role(c.relowner, 'USAGE') "
                          "AND pg_relation_size(c.oid) > (2 * c.relpages + 8) * current_setting('block_size')::bigint")
        .arg(schemas.join(QLatin1Char(',')))
        .toUtf8();
}
}

void unitCommitted(const QString& connection)
{
    constexpr quint64 kStatisticsLook = 64;  // units between two looks, once past the first 64
    Session* s = existingSession(connection);
    if (!s || ++s->units < s->checkStatisticsAt)
        return;
    settleStream(*s);
    endDriversRead(*s);
    if (PQtransactionStatus(s->conn) != PQTRANS_IDLE)
        return;  // not at rest: the next commit looks
    s->checkStatisticsAt = s->units + std::min<quint64>(s->units, kStatisticsLook);
    static const QByteArray outgrown = outgrownTables();
    PGresult* r = PQexec(s->conn, outgrown.constData());
    QByteArray analyse;
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            analyse += (analyse.isEmpty() ? QByteArrayLiteral("ANALYZE ") : QByteArrayLiteral(", ")) + PQgetvalue(r, i, 0);
    PQclear(r);
    if (!analyse.isEmpty())
        PQclear(PQexec(s->conn, analyse.constData()));
}

std::optional<QByteArray> changeMark(const QString& connection, const ChangesSince* since, bool* unchanged)
{
    if (unchanged)
        *unchanged = false;
    const std::shared_ptr<Session> session = sessionOf(connection);
    if (!session)
        return std::nullopt;
    Session& s = *session;
    settleStream(s);
    endDriversRead(s);
    if (!s.waiting.empty() || PQtransactionStatus(s.conn) != PQTRANS_IDLE)
        return std::nullopt;
    const int version = PQserverVersion(s.conn);
    const std::optional<changelog::Snapshot> before = since ? changelog::Snapshot::parse(since->snapshot) : std::nullopt;
    if (!before) {
        PGresult* r = PQexec(s.conn, changelog::snapshotSql(version).toUtf8().constData());
        std::optional<QByteArray> mark;
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
            mark = QByteArray(PQgetvalue(r, 0, 0));
        PQclear(r);
        return mark;
    }
    // The snapshot and the test in one statement, which sees exactly the
    // transactions its snapshot shows.
    QList<qint64> accounts;
    if (since->account)
        accounts = {*since->account, 0, changelog::kNoAccount};  // the shared partner row "-" is of account 0
    const Binds binds{{QStringLiteral(":accounts"), changelog::arrayText(accounts)},
                      {QStringLiteral(":catalogs"), changelog::arrayText(since->catalogs)},
                      {QStringLiteral(":xmin"), before->xmin},
                      {QStringLiteral(":xmax"), before->xmax},
                      {QStringLiteral(":running"), changelog::arrayText(before->running)}};
    const std::unique_ptr<QSqlQuery> q = run(connection, changelog::sinceSql(!since->account, version), binds, nullptr, Plan::Kept, false);
    if (!q || !q->next())
        return std::nullopt;
    if (unchanged)
        *unchanged = !q->value(1).toBool();
    return q->value(0).toString().toUtf8();
}

void forget(const QString& connection) { sessions().remove(connection); }

}  // namespace pgnative
