#include "data/AdoConn.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Database.h"
#include "data/PgNative.h"
#include "data/SqliteNative.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {
// A statement with no values at all: run as plain text where the engine
// needs it (DDL among them).
bool withoutValues(const Sql& sql) { return sql.binds().isEmpty() && !sql.hasPlaceholder(QStringLiteral("userid")); }

pgnative::Plan planOf(const Sql& sql) { return sql.plannedForValues() ? pgnative::Plan::ForValues : pgnative::Plan::Kept; }
QString threadSuffix()
{
    // Made once a thread, as the central connection's name.
    thread_local const QString suffix = QStringLiteral("@%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    return suffix;
}

// [A-Za-z_][A-Za-z0-9_]*, optionally once more after a dot. Tested for
// every column of every row written, so by hand rather than by a pattern.
bool isIdentifier(const QString& s)
{
    bool start = true, dotted = false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        if (letter || (!start && u >= '0' && u <= '9')) {
            start = false;
        } else if (u == '.' && !start && !dotted) {
            start = dotted = true;
        } else {
            return false;
        }
    }
    return !start;
}
}

// ---------------------------------------------------------------- base

QString AdoConnBase::connectionName() const { return m_fixedName.isEmpty() ? defaultName() : m_fixedName; }

Engine AdoConnBase::engine() const { return Database::engineOf(connectionName()); }

bool AdoConnBase::isConnected() const { return Database::isOpen(connectionName()); }

void AdoConnBase::setFlag(bool connected) { theApp.m_bConnected = connected ? 1 : 0; }

void AdoConnBase::Connect()
{
    QString err;
    const bool ok = open(connectionName(), &err);
    if (!m_quiet)
        setFlag(ok);
    if (!ok) {
        m_lastError = err;
        if (m_quiet)
            return;
        const QString shown = connectFailureText(err);
        if (!shown.isEmpty())
            prompt::error(shown, prompt::kAppTitle);
    }
}

bool AdoConnBase::ensureOpen()
{
    if (!isConnected())
        Connect();  // a failed open is tried again on the next use
    return isConnected();
}

void AdoConnBase::fail(const QSqlError& error)
{
    fail(error.text(), Database::isRetryable(error));
    m_lastErrorCode = error.nativeErrorCode();
}

void AdoConnBase::fail(const QString& text, bool retryable)
{
    m_lastError = text;
    m_lastErrorCode.clear();
    m_lastRetryable = retryable;
    const QString name = connectionName();
    if (UnitOfWork::inUnit(name)) {
        // The unit reports once, after it has rolled back.
        UnitOfWork::doom(name);
        return;
    }
    if (!m_quiet)
        prompt::error(text, QStringLiteral("提示信息"));
}

bool AdoConnBase::admits(const Sql&, QString*) const { return true; }

bool AdoConnBase::admitted(const Sql& sql)
{
    m_rowsAffected = 0;
    QString why;
    if (admits(sql, &why))
        return true;
    fail(why, false);
    return false;
}

std::optional<QPair<QString, QVariant>> AdoConnBase::implicitAccount() const
{
    if (!bindsAccount())
        return std::nullopt;
    return QPair<QString, QVariant>(QStringLiteral(":userid"), accountValue());
}

bool AdoConnBase::opened()
{
    if (ensureOpen())
        return true;
    fail(m_lastError.isEmpty() ? QStringLiteral("无法连接数据库") : m_lastError, false);
    return false;
}

bool AdoConnBase::run(const Sql& sql, QSqlQuery& q)
{
    if (!admitted(sql))
        return false;
    bool ok;
    if (m_plain) {
        ok = q.exec(sql.text());
    } else {
        for (const auto& [name, value] : sql.binds())
            q.bindValue(name, value);
        bindImplicit(q, sql);
        ok = q.exec();
    }
    if (!ok) {
        fail(q.lastError());
        return false;
    }
    m_lastRetryable = false;
    m_rowsAffected = q.numRowsAffected();
    return true;
}

bool AdoConnBase::keptPlain(const Sql& sql) const
{
    // SQLite parses a statement's text each time it is prepared: a statement
    // without values that a unit sends every time (the log's) is kept
    // prepared like the others on the central store, whose tables keep
    // their shape. Only rows are read or written so: a DDL text runs as text.
    if (!keepsReadsPrepared() || engine() != Engine::SQLite)
        return false;
    const QStringView text = QStringView(sql.text()).trimmed();
    for (const char* word : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

std::shared_ptr<QSqlQuery> AdoConnBase::prepared(const Sql& sql)
{
    if (!opened())
        return {};
    // A statement with no values (DDL among them, which PostgreSQL cannot
    // prepare) runs as plain text; everything else is prepared and cached.
    m_plain = withoutValues(sql) && !keptPlain(sql);
    if (m_plain || sql.plannedForValues()) {
        auto q = std::make_shared<QSqlQuery>(Database::connection(connectionName()));
        q->setForwardOnly(true);
        // Prepared afresh, the server plans its one run for the values given.
        if (!m_plain && !q->prepare(sql.text())) {
            fail(q->lastError());
            return {};
        }
        return q;
    }
    QSqlError err;
    auto q = Database::cachedQuery(connectionName(), sql.text(), &err);
    if (!q)
        fail(err);
    // Run again while a ForEach still steps through it: a statement of its own.
    if (q && q.use_count() > 2) {
        q = std::make_shared<QSqlQuery>(Database::connection(connectionName()));
        q->setForwardOnly(true);
        if (!q->prepare(sql.text())) {
            fail(q->lastError());
            return {};
        }
    }
    return q;
}

std::shared_ptr<QSqlQuery> AdoConnBase::native(const Sql& sql, bool stream, bool* handled)
{
    *handled = false;
    // A statement without values goes as plain text through Qt's driver
    // (DDL among them), but a read stepped through is kept prepared, as it
    // always was.
    if (engine() != Engine::PostgreSQL
        || (!stream && withoutValues(sql)))
        return {};
    *handled = true;
    if (!opened() || !admitted(sql))
        return {};
    const auto account = implicitAccount();
    std::unique_ptr<QSqlQuery> q =
        pgnative::run(connectionName(), sql.text(), sql.binds(), account ? &*account : nullptr, planOf(sql), stream);
    if (!q) {
        *handled = false;  // not a connection libpq's path can take
        return {};
    }
    if (!q->isActive()) {
        fail(q->lastError());
        return {};
    }
    m_lastRetryable = false;
    m_rowsAffected = q->numRowsAffected();
    return std::shared_ptr<QSqlQuery>(std::move(q));
}

std::shared_ptr<QSqlQuery> AdoConnBase::ran(const Sql& sql, bool stream)
{
    bool handled = false;
    if (auto q = native(sql, stream, &handled); q || handled)
        return q;
    if (engine() == Engine::PostgreSQL) {
        // Qt's driver would drop a streaming read's rows, and run before the waiting writes.
        if (const QSqlError waited = pgnative::settle(connectionName()); waited.isValid()) {
            fail(waited);
            return {};
        }
    }
    auto q = stream ? preparedToStep(sql) : prepared(sql);
    if (!q || !run(sql, *q))
        return {};
    return q;
}

CRecordset AdoConnBase::GetRecordSet(const Sql& sql)
{
    auto q = ran(sql, false);
    if (!q)
        return {};
    CRecordset rs = CRecordset::fromQuery(*q);
    q->finish();
    return rs;
}

bool AdoConnBase::Read(const Sql& sql, const std::function<void(QSqlQuery&)>& read)
{
    auto q = ran(sql, false);
    if (!q)
        return false;
    read(*q);
    q->finish();
    return true;
}

std::optional<QByteArray> AdoConnBase::changeMark(const QStringList& catalogs, const std::optional<QByteArray>& since,
                                                  bool* unchanged)
{
    if (unchanged)
        *unchanged = false;
    if (!isConnected())
        return std::nullopt;  // nothing read yet to compare with
    // A connection opened again counts anew: its marks are not the old one's.
    const QByteArray opening = QByteArray::number(Database::openingOf(connectionName())) + ':';
    const bool sameOpening = since && since->startsWith(opening);
    std::optional<QByteArray> mark;
    if (engine() == Engine::PostgreSQL) {
        pgnative::ChangesSince before;
        if (sameOpening) {
            before.snapshot = since->mid(opening.size());
            if (const auto account = implicitAccount())
                before.account = account->second.toLongLong();
            before.catalogs = catalogs.isEmpty() ? Database::catalogs() : catalogs;
        }
        mark = pgnative::changeMark(connectionName(), sameOpening ? &before : nullptr, unchanged);
    } else {
        // Each attached file's version is a read of that file: only the
        // files asked about.
        const QStringList attached = Database::schemasOf(connectionName());
        QStringList schemas;
        for (const QString& c : catalogs)
            if (attached.contains(c))
                schemas << c;
        mark = sqlitenative::changeMark(connectionName(), schemas.isEmpty() ? attached : schemas);
        if (mark && unchanged)
            *unchanged = sameOpening && since->mid(opening.size()) == *mark;
    }
    if (!mark && unchanged)
        *unchanged = false;
    if (mark)
        mark->prepend(opening);
    return mark;
}

bool AdoConnBase::ReadRows(const Sql& sql, RowSet* out)
{
    out->columns.clear();
    out->rows.clear();
    // Kept prepared on the central store only, as the other reads are; a
    // statement planned for its values is prepared afresh through Qt.
    if (keepsReadsPrepared() && !sql.plannedForValues() && engine() == Engine::SQLite && sqlitenative::takes(sql.binds())) {
        if (!opened() || !admitted(sql))
            return false;
        const auto account = implicitAccount();
        QSqlError error;
        switch (sqlitenative::read(connectionName(), sql.text(), sql.binds(), account ? &*account : nullptr, out, &error)) {
        case sqlitenative::Outcome::Read:
            m_lastRetryable = false;
            return true;
        case sqlitenative::Outcome::Failed:
            fail(error);
            return false;
        case sqlitenative::Outcome::NotTaken:
            break;
        }
    }
    return Read(sql, [&](QSqlQuery& q) {
        const QSqlRecord record = q.record();
        const int width = record.count();
        for (int c = 0; c < width; ++c)
            out->columns << record.fieldName(c);
        while (q.next()) {
            QVector<QVariant> row(width);
            for (int c = 0; c < width; ++c)
                row[c] = q.value(c);
            out->rows.append(std::move(row));
        }
    });
}

bool AdoConnBase::ExecuteSQL(const Sql& sql)
{
    auto q = ran(sql, false);
    if (!q)
        return false;
    q->finish();
    return true;
}

bool AdoConnBase::ExecuteLater(const Sql& sql)
{
    if (engine() != Engine::PostgreSQL || !UnitOfWork::inUnit(connectionName())
        || withoutValues(sql))
        return ExecuteSQL(sql);
    if (!opened() || !admitted(sql))
        return false;
    const auto account = implicitAccount();
    if (!pgnative::later(connectionName(), sql.text(), sql.binds(), account ? &*account : nullptr, planOf(sql)))
        return ExecuteSQL(sql);
    m_lastRetryable = false;
    return true;
}

QVariant AdoConnBase::Scalar(const Sql& sql)
{
    auto q = ran(sql, false);
    QVariant v;
    if (q && q->next())
        v = q->value(0);
    if (q)
        q->finish();
    return v;
}

std::shared_ptr<QSqlQuery> AdoConnBase::preparedToStep(const Sql& sql)
{
    if (!opened())
        return {};
    m_plain = false;
    // The statement the connection keeps prepared, as the other reads use:
    // preparing it afresh and letting it go are round trips of their own on
    // a server. The callback may run other statements, even this one: a
    // statement still being stepped through (held by a caller besides the
    // cache and this call) is prepared afresh for the inner run.
    std::shared_ptr<QSqlQuery> q;
    if (keepsReadsPrepared() && !sql.plannedForValues()) {
        QSqlError err;
        q = Database::cachedQuery(connectionName(), sql.text(), &err);
        if (!q) {
            fail(err);
            return {};
        }
        if (q.use_count() > 2)
            q.reset();
    }
    if (!q) {
        q = std::make_shared<QSqlQuery>(Database::connection(connectionName()));
        q->setForwardOnly(true);
        if (!q->prepare(sql.text())) {
            fail(q->lastError().text(), false);
            return {};
        }
    }
    return q;
}

bool AdoConnBase::ForEach(const Sql& sql, const std::function<bool(const QSqlRecord&)>& row)
{
    auto q = ran(sql, true);
    if (!q)
        return false;
    // The record, with its names and types, is made for the first row and
    // takes each next row's values, as QSqlQuery::record() fills its own: a
    // record made for every row cost more than the statement's own work on
    // a posting's reads.
    QSqlRecord rec;
    bool made = false;
    while (q->next()) {
        if (made) {
            for (int i = 0; i < rec.count(); ++i)
                rec.setValue(i, q->value(i));
        } else {
            rec = q->record();
            made = true;
        }
        if (!row(rec))
            break;
    }
    const QSqlError stepped = q->lastError();
    q->finish();
    if (stepped.isValid() && stepped.type() != QSqlError::NoError) {
        fail(stepped);
        return false;
    }
    return true;
}

// A text longer than its store column: refused here on both engines alike
// (SQLite would keep it whole, PostgreSQL refuse it in its own words). The
// saves name their fields first; this names the column.
bool AdoConnBase::textsFit(const QString& table, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().metaType().id() != QMetaType::QString)
            continue;
        const QString refusal = textlength::check(table, it.key(), it.key(), it.value().toString());
        if (!refusal.isEmpty()) {
            fail(refusal, false);
            return false;
        }
    }
    return true;
}

qint64 AdoConnBase::Insert(const QString& table, const QVariantMap& values, const QString& keyColumn)
{
    if (!isIdentifier(table) || !isIdentifier(keyColumn)) {
        fail(QStringLiteral("无效的表名或列名: ") + table, false);
        return 0;
    }
    if (!textsFit(table, values))
        return 0;
    QStringList cols, holders;
    Sql sql;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        if (!isIdentifier(it.key())) {
            fail(QStringLiteral("无效的列名: ") + it.key(), false);
            return 0;
        }
        cols << it.key();
        const QString ph = Sql::numbered(u"v", i);
        // The store database fills the account itself, whatever the caller passed.
        const bool account = bindsAccount() && it.key() == QLatin1String("userid");
        holders << (account ? QStringLiteral(":userid") : QLatin1Char(':') + ph);
        if (!account)
            sql.bind(ph, it.value());
    }
    Sql text(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                 .arg(table, cols.join(QLatin1Char(',')), holders.join(QLatin1Char(',')), keyColumn));
    for (const auto& b : sql.binds())
        text.bind(b.first.mid(1), b.second);
    return Scalar(text).toLongLong();
}

bool AdoConnBase::InsertRows(const QString& table, const QList<QVariantMap>& rows)
{
    QList<Sql> statements;
    if (!InsertRowsStatements(table, rows, &statements))
        return false;
    for (const Sql& sql : statements)
        if (!ExecuteSQL(sql))
            return false;
    return true;
}

bool AdoConnBase::InsertRowsStatements(const QString& table, const QList<QVariantMap>& rows, QList<Sql>* statements)
{
    if (!isIdentifier(table)) {
        fail(QStringLiteral("无效的表名或列名: ") + table, false);
        return false;
    }
    for (const QVariantMap& r : rows)
        if (!textsFit(table, r))
            return false;
    // Rows with the same columns go into one statement, in their order.
    QList<QStringList> shapes;
    QList<QList<const QVariantMap*>> groups;
    for (const QVariantMap& r : rows) {
        const QStringList cols = r.keys();
        const auto at = shapes.indexOf(cols);
        if (at < 0) {
            shapes << cols;
            groups << QList<const QVariantMap*>{&r};
        } else {
            groups[at] << &r;
        }
    }
    for (int g = 0; g < shapes.size(); ++g) {
        for (const QString& c : shapes[g])
            if (!isIdentifier(c)) {
                fail(QStringLiteral("无效的列名: ") + c, false);
                return false;
            }
        // As many rows a statement as its parameters allow.
        const QStringList& shape = shapes[g];
        const qsizetype per = qMax<qsizetype>(1, parameterLimit() / qMax<qsizetype>(1, shape.size()));
        const QList<const QVariantMap*>& group = groups[g];
        // The store database fills the account itself: the same column in
        // every row of the shape.
        QList<bool> account(shape.size(), false);
        if (bindsAccount())
            for (qsizetype c = 0; c < shape.size(); ++c)
                account[c] = shape[c] == QLatin1String("userid");
        const QString columns = shape.join(QLatin1Char(','));
        // The text appended piece by piece and each placeholder made once:
        // a posting writes every line, movement and month through here. On
        // SQLite a placeholder named twice sends Qt's driver down a path that
        // finds every value of the statement by its name, each search
        // walking the statement's list of names: the account is :userid in
        // the first row and a placeholder of its own, bound to the same
        // account, in each row after it.
        const bool accountOncePerText = engine() == Engine::SQLite;
        for (qsizetype from = 0; from < group.size(); from += per) {
            const qsizetype to = qMin(group.size(), from + per);
            Sql sql;
            QString text;
            text.reserve(24 + table.size() + columns.size() + (to - from) * (shape.size() * 6 + 3));
            text += QLatin1String("INSERT INTO ");
            text += table;
            text += QLatin1String(" (");
            text += columns;
            text += QLatin1String(") VALUES ");
            int i = 0;
            for (qsizetype k = from; k < to; ++k) {
                text += k == from ? QLatin1String("(") : QLatin1String(",(");
                qsizetype c = 0;
                for (auto it = group[k]->cbegin(); it != group[k]->cend(); ++it, ++c) {
                    if (c > 0)
                        text += QLatin1Char(',');
                    if (account[c] && (k == from || !accountOncePerText)) {
                        text += QLatin1String(":userid");
                        continue;
                    }
                    if (account[c]) {
                        QString holder = Sql::numbered(u":u", k - from);
                        text += holder;
                        sql.bindHolder(std::move(holder), accountValue());
                        continue;
                    }
                    QString holder = Sql::numbered(u":r", i++);
                    text += holder;
                    sql.bindHolder(std::move(holder), it.value());
                }
                text += QLatin1Char(')');
            }
            sql += text;
            statements->append(sql);
        }
    }
    return true;
}

// ---------------------------------------------------------------- central catalogs

bool CentralConn::open(const QString& name, QString* error) { return Database::openCentral(name, error); }

QString CentralConn::defaultName() const { return Database::centralName(); }

QString CAdoConn::userId() const { return m_userId.isEmpty() ? theApp.m_strUserId : m_userId; }

bool CAdoConn::admits(const Sql& sql, QString* why) const
{
    if (!sql.hasPlaceholder(QStringLiteral("userid"))) {
        *why = QStringLiteral("拒绝执行: 语句没有限定账户 (userid)。");
        return false;
    }
    if (userId().isEmpty()) {
        *why = QStringLiteral("拒绝执行: 尚未确定账户。");
        return false;
    }
    return true;
}

void CAdoConn::bindImplicit(QSqlQuery& q, const Sql&) const { q.bindValue(QStringLiteral(":userid"), accountValue()); }

QVariant CAdoConn::accountValue() const { return userId().toLongLong(); }

QString CAdoConnYonghu::failureText() { return QStringLiteral("无法获得用户信息,请检测网络设置!"); }

void CAdoConnDuanxin::setFlag(bool connected)
{
    if (!connected)
        theApp.m_bConnected = 0;
}

// ---------------------------------------------------------------- other servers and local files

bool CAdoConnServer::open(const QString& name, QString* error)
{
    return Database::openServer(name, theApp.m_bstrServer, theApp.m_bstrDatabase, theApp.m_bstrUid, theApp.m_bstrPwd, error);
}
QString CAdoConnServer::defaultName() const { return QStringLiteral("server") + threadSuffix(); }

QString CAdoConnQtsys::path() { return Database::settings().dataFolder() + QStringLiteral("Data/qtsys.db"); }
bool CAdoConnQtsys::open(const QString& name, QString* error) { return Database::openSqliteFile(name, path(), error); }
QString CAdoConnQtsys::defaultName() const { return QStringLiteral("qtsys") + threadSuffix(); }

QString CAdoConnPrint::path() { return Database::settings().printFolder() + QStringLiteral("print.db"); }
bool CAdoConnPrint::open(const QString& name, QString* error) { return Database::openSqliteFile(name, path(), error); }
QString CAdoConnPrint::defaultName() const { return QStringLiteral("print") + threadSuffix(); }

QString CAdoConnZhazhang::folder() { return Database::settings().dataFolder() + QStringLiteral("backup/zhazhang/"); }
QString CAdoConnZhazhang::path() { return folder() + theApp.m_strZhazhangFile; }
bool CAdoConnZhazhang::open(const QString& name, QString* error)
{
    if (theApp.m_strZhazhangFile.isEmpty() || !QFile::exists(path())) {
        if (error) *error = QStringLiteral("扎帐数据文件不存在: ") + path();
        return false;
    }
    return Database::openSqliteFile(name, path(), error);
}
QString CAdoConnZhazhang::defaultName() const { return QStringLiteral("zhazhang") + threadSuffix(); }
void CAdoConnZhazhang::setFlag(bool connected) { theApp.m_bZhazhangConnected = connected ? 1 : 0; }
