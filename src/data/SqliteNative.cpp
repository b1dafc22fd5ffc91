#include "data/SqliteNative.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

namespace sqlitenative {
namespace {

// The statements kept on one connection (by text), with the handle they
// belong to: a connection reopened under the same name has another.
struct KeptOnConnection {
    sqlite3* handle = nullptr;
    QHash<QString, sqlite3_stmt*> statements;
};

// Connections belong to their thread, and so do their statements.
thread_local QHash<QString, KeptOnConnection> t_kept;

void finalizeAll(KeptOnConnection& kept)
{
    for (sqlite3_stmt* stmt : std::as_const(kept.statements))
        sqlite3_finalize(stmt);
    kept.statements.clear();
}

QSqlError sqliteError(sqlite3* handle, const char* what, QSqlError::ErrorType type, int code)
{
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what), QString::fromUtf8(sqlite3_errmsg(handle)), type,
                     QString::number(code));
}

// The statement of `text` kept on the connection, prepared on first use;
// null with `error` set when SQLite refuses it, null without for a text of
// more than one statement (which the driver refuses in words of its own).
sqlite3_stmt* kept(const QString& connection, sqlite3* handle, const QString& text, QSqlError* error)
{
    KeptOnConnection& onConnection = t_kept[connection];
    if (onConnection.handle != handle) {
        // SQLite keeps a handle whose statements are not all finalized, so
        // the old one is still there to finalize them on.
        finalizeAll(onConnection);
        onConnection.handle = handle;
    }
    if (sqlite3_stmt* stmt = onConnection.statements.value(text))
        return stmt;
    if (onConnection.statements.size() > 256)
        finalizeAll(onConnection);
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        *error = sqliteError(handle, "Unable to execute statement", QSqlError::StatementError, rc);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt || (tail && !QByteArray(tail).trimmed().isEmpty())) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    onConnection.statements.insert(text, stmt);
    return stmt;
}

enum class Bound { Done, Failed, NotTaken };

bool bindable(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:  // bound by its text, or a time in the driver's format
        return false;
    }
}

// One value, as Qt's driver binds it.
Bound bindOne(sqlite3_stmt* stmt, int at, const QVariant& v)
{
    int rc;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(stmt, at);
        break;
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull()) {
            rc = sqlite3_bind_null(stmt, at);
        } else {
            const QByteArray utf8 = s.toUtf8();
            rc = sqlite3_bind_text(stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        rc = b.isNull() ? sqlite3_bind_null(stmt, at) : sqlite3_bind_blob(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        rc = sqlite3_bind_int(stmt, at, v.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
        rc = sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, at, v.toDouble());
        break;
    default:  // not bindable()
        return Bound::NotTaken;
    }
    return rc == SQLITE_OK ? Bound::Done : Bound::Failed;
}

// Each placeholder of the statement its value: the last one given for its
// name, the implicit one above all.
Bound bindAll(sqlite3_stmt* stmt, const Binds& binds, const QPair<QString, QVariant>* implicit)
{
    for (int at = 1, n = sqlite3_bind_parameter_count(stmt); at <= n; ++at) {
        const char* name = sqlite3_bind_parameter_name(stmt, at);
        if (!name || name[0] != ':')
            return Bound::NotTaken;  // "?" or another spelling: not this program's
        const QLatin1StringView holder(name);
        const QVariant* value = nullptr;
        if (implicit && implicit->first == holder) {
            value = &implicit->second;
        } else {
            for (qsizetype i = binds.size() - 1; i >= 0 && !value; --i)
                if (binds[i].first == holder)
                    value = &binds[i].second;
        }
        if (!value)
            continue;  // cleared after the last run: NULL
        if (const Bound b = bindOne(stmt, at, *value); b != Bound::Done)
            return b;
    }
    return Bound::Done;
}

QVariant cell(sqlite3_stmt* stmt, int c, QSql::NumericalPrecisionPolicy precision)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
        switch (precision) {
        case QSql::LowPrecisionInt32:
            return QVariant(sqlite3_column_int(stmt, c));
        case QSql::LowPrecisionInt64:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
        default:
            return QVariant(sqlite3_column_double(stmt, c));
        }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, c)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
    }
    }
}

}  // namespace

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

bool takes(const Binds& binds)
{
    for (const auto& b : binds)
        if (!bindable(b.second))
            return false;
    return true;
}

Outcome read(const QString& connection, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit,
             RowSet* out, QSqlError* error)
{
    const QSqlDatabase db = Database::connection(connection);
    sqlite3* handle = handleOf(db);
    if (!handle)
        return Outcome::NotTaken;
    sqlite3_stmt* stmt = kept(connection, handle, text, error);
    if (!stmt)
        return error->isValid() ? Outcome::Failed : Outcome::NotTaken;
    // Reset and cleared whatever happens, so that no read stays open on
    // the connection and no value is left for the next run.
    struct Reset {
        sqlite3_stmt* stmt;
        ~Reset()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } reset{stmt};
    switch (bindAll(stmt, binds, implicit)) {
    case Bound::NotTaken:
        return Outcome::NotTaken;
    case Bound::Failed:
        *error = sqliteError(handle, "Unable to bind parameters", QSqlError::StatementError, sqlite3_errcode(handle));
        return Outcome::Failed;
    case Bound::Done:
        break;
    }
    const QSql::NumericalPrecisionPolicy precision = db.numericalPrecisionPolicy();
    out->rows.clear();
    int width = 0;
    for (bool first = true;; first = false) {
        const int rc = sqlite3_step(stmt);
        if (first && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
            // Named after the first step: a statement SQLite prepared anew
            // for a changed table may have other columns than before.
            width = sqlite3_column_count(stmt);
            out->columns.clear();
            for (int c = 0; c < width; ++c)
                out->columns << QString::fromUtf8(sqlite3_column_name(stmt, c)).remove(QLatin1Char('"'));
        }
        if (rc == SQLITE_DONE)
            return Outcome::Read;
        if (rc != SQLITE_ROW) {
            // The specific code and message come with the reset.
            const int code = sqlite3_reset(stmt);
            *error = first ? sqliteError(handle, "Unable to execute statement", QSqlError::StatementError, code)
                           : sqliteError(handle, "Unable to fetch row", QSqlError::ConnectionError, code);
            out->rows.clear();
            return Outcome::Failed;
        }
        QVector<QVariant> row;
        row.reserve(width);
        for (int c = 0; c < width; ++c)
            row.append(cell(stmt, c, precision));
        out->rows.append(std::move(row));
    }
}

std::optional<QByteArray> changeMark(const QString& connection, const QStringList& schemas)
{
    sqlite3* handle = handleOf(Database::connection(connection));
    if (!handle || !sqlite3_get_autocommit(handle))
        return std::nullopt;
    QByteArray mark = QByteArray::number(sqlite3_total_changes64(handle));
    for (const QString& schema : schemas) {
        QSqlError error;
        sqlite3_stmt* stmt = kept(connection, handle, QStringLiteral("PRAGMA %1.data_version").arg(schema), &error);
        if (!stmt)
            return std::nullopt;
        const int rc = sqlite3_step(stmt);
        const sqlite3_int64 version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_reset(stmt);
        if (rc != SQLITE_ROW)
            return std::nullopt;
        mark += ' ' + QByteArray::number(version);
    }
    return mark;
}

void forget(const QString& connection)
{
    auto it = t_kept.find(connection);
    if (it == t_kept.end())
        return;
    finalizeAll(*it);
    t_kept.erase(it);
}

}  // namespace sqlitenative
