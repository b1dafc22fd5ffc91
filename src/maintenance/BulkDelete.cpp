#include "maintenance/BulkDelete.h"
#include "data/Database.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace bulkdelete {
namespace {
const QString kCatalog = QStringLiteral("dian");

struct StoredIndex {
    QString name, create;
};

// The table's indexes made by a statement of their own (those a constraint
// of the table keeps cannot be dropped and stay), each with the statement
// that makes it again in the catalog. SQLite keeps that statement without
// the catalog: "CREATE [UNIQUE] INDEX name ON table (...)".
bool indexesOf(QSqlQuery& q, const QString& table, QList<StoredIndex>* out)
{
    static const QRegularExpression head(QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+)(\\w+)(\\s+ON\\s)"),
                                         QRegularExpression::CaseInsensitiveOption);
    q.prepare(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL")
                  .arg(kCatalog));
    q.addBindValue(table);
    if (!q.exec())
        return false;
    while (q.next()) {
        const QString name = q.value(0).toString(), sql = q.value(1).toString();
        const QRegularExpressionMatch m = head.match(sql);
        if (m.hasMatch() && m.captured(2) == name)
            out->append({name, m.captured(1) + kCatalog + QLatin1Char('.') + name + sql.mid(m.capturedEnd(2))});
    }
    q.finish();
    return true;
}

// How many rows the table holds, of every account: only their number is
// read, to weigh a rebuild of the indexes against deleting through them.
qint64 tableRows(QSqlQuery& q, const QString& table)
{
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1.%2").arg(kCatalog, table)) || !q.next())
        return -1;
    const qint64 n = q.value(0).toLongLong();
    q.finish();
    return n;
}
}

bool run(CAdoConn& conn, const QString& table, const QString& where, QString* error)
{
    const auto failed = [error](const QString& why) {
        *error = why;
        return false;
    };
    const Sql deletion(QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(kCatalog, table, where));
    if (conn.engine() != Engine::SQLite)
        return conn.ExecuteSQL(deletion) || failed(conn.lastError());

    const QVariant going = conn.Scalar(Sql(QStringLiteral("SELECT count(*) FROM %1.%2 WHERE %3").arg(kCatalog, table, where)));
    if (!going.isValid())
        return failed(conn.lastError());
    QSqlQuery q(Database::connection(conn.connectionName()));
    const qint64 all = going.toLongLong() > 0 ? tableRows(q, table) : 0;
    if (all < 0)
        return failed(q.lastError().text());
    QList<StoredIndex> indexes;
    if (going.toLongLong() * 2 >= all && all > 0 && !indexesOf(q, table, &indexes))
        return failed(q.lastError().text());

    for (const StoredIndex& i : indexes)
        if (!q.exec(QStringLiteral("DROP INDEX %1.%2").arg(kCatalog, i.name)))
            return failed(q.lastError().text());
    if (!conn.ExecuteSQL(deletion))
        return failed(conn.lastError());
    for (const StoredIndex& i : indexes)
        if (!q.exec(i.create))
            return failed(q.lastError().text());
    return true;
}
}
