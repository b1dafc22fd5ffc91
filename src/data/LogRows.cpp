#include "data/LogRows.h"
#include "data/Dialect.h"
#include "data/UnitOfWork.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kColumns = QStringLiteral("yhid, lid, ygid, shijian, neirong, wenjian");

// The units (by serial) of each connection that have tidied already.
thread_local QHash<QString, quint64> t_tidied;

// Delivers the waiting rows that never arrived and drops those whose arrival
// is committed. Run before a unit's own rows: an arrival the unit itself
// wrote is not committed yet, and its waiting row must outlive a crash.
QStringList tidyStatements()
{
    return {
        QStringLiteral("DELETE FROM dian.rizhidai WHERE dai IN (SELECT dai FROM yonghu.rizhidao)"),
        QStringLiteral("DELETE FROM yonghu.rizhidao WHERE dai NOT IN (SELECT dai FROM dian.rizhidai)"),
        QStringLiteral("INSERT INTO yonghu.rizhi (%1) SELECT %1 FROM dian.rizhidai "
                       "WHERE dai NOT IN (SELECT dai FROM yonghu.rizhidao) ORDER BY dai").arg(kColumns),
        QStringLiteral("INSERT INTO yonghu.rizhidao (dai) SELECT dai FROM dian.rizhidai "
                       "WHERE dai NOT IN (SELECT dai FROM yonghu.rizhidao)"),
    };
}

// One log row into `table`, the account as `account` (:yhid, or :userid
// where a StatementBatch takes it), at the server's time.
Sql rowInsert(const char* table, const char* account, Engine engine, qint64 ygid, const QString& neirong)
{
    Sql sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3, 2, :ygid, %4, :n, '')")
                .arg(QLatin1String(table), kColumns, QLatin1String(account), dialect::nowExpr(engine)));
    sql.bind("ygid", ygid).bind("n", neirong);
    return sql;
}

bool run(AdoConnBase& conn, const Sql& sql, QString* error)
{
    if (conn.ExecuteSQL(sql))
        return true;
    if (error)
        *error = conn.lastError();
    return false;
}
}

namespace logrows {

bool add(AdoConnBase& base, qint64 yhid, qint64 ygid, const QString& neirong, QString* error)
{
    const QString name = base.connectionName();
    CAdoConnYonghu conn(name);
    if (conn.engine() != Engine::SQLite || !UnitOfWork::inUnit(name))
        return run(conn, rowInsert("yonghu.rizhi", ":yhid", conn.engine(), ygid, neirong).bind("yhid", yhid), error);
    // The unit holds the write lock of every file: a waiting row without its
    // arrival is from a unit that died between the commits.
    const quint64 unit = UnitOfWork::serial(name);
    if (t_tidied.value(name) != unit) {
        for (const QString& s : tidyStatements())
            if (!run(conn, Sql(s), error))
                return false;
        t_tidied.insert(name, unit);
    }
    // Its key is the largest: writers take turns, and AUTOINCREMENT never reuses one.
    return run(conn, rowInsert("dian.rizhidai", ":yhid", conn.engine(), ygid, neirong).bind("yhid", yhid), error)
        && run(conn, Sql(QStringLiteral("INSERT INTO yonghu.rizhi (%1) SELECT %1 FROM dian.rizhidai "
                                        "WHERE dai=(SELECT max(dai) FROM dian.rizhidai)").arg(kColumns)), error)
        && run(conn, Sql(QStringLiteral("INSERT INTO yonghu.rizhidao (dai) SELECT max(dai) FROM dian.rizhidai")), error);
}

std::optional<Sql> plainRow(AdoConnBase& conn, qint64 ygid, const QString& neirong)
{
    if (conn.engine() == Engine::SQLite && UnitOfWork::inUnit(conn.connectionName()))
        return std::nullopt;
    return rowInsert("yonghu.rizhi", ":userid", conn.engine(), ygid, neirong);
}

bool prepare(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    const auto exec = [&](const QString& s) {
        if (q.exec(s))
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    };
    if (!exec(QStringLiteral("CREATE TABLE IF NOT EXISTS dian.rizhidai (dai INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "yhid INTEGER NOT NULL, lid INTEGER, ygid INTEGER, shijian TEXT, neirong TEXT, wenjian TEXT)"))
        || !exec(QStringLiteral("CREATE TABLE IF NOT EXISTS yonghu.rizhidao (dai INTEGER PRIMARY KEY)")))
        return false;
    if (!exec(QStringLiteral("SELECT 1 FROM dian.rizhidai WHERE dai NOT IN (SELECT dai FROM yonghu.rizhidao) LIMIT 1")))
        return false;
    if (!q.next())
        return true;
    q.finish();
    // Rows that stay waiting (the store busy past the timeout) arrive with
    // the next unit that logs.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    for (const QString& s : tidyStatements())
        if (!exec(s)) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return true;
        }
    if (!exec(QStringLiteral("COMMIT")))
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return true;
}
}
