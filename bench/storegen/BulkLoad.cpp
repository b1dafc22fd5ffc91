/*
 * Speeds up filling large tables by removing per-row work and restoring it afterwards.
 * LoadSettings turns off SQLite's journal and synchronous writes while it lives and puts the
 * earlier values back when destroyed, so its connection must outlive it. loadSearched wraps a
 * caller's load: when the rows to come are at least as many as those held, it drops the table's
 * search triggers and, on PostgreSQL, its trigram index, runs the load, then builds them again in
 * one go.
 */
#include "BulkLoad.h"
#include "data/Database.h"
#include "data/schema/PieceIndex.h"
#include "data/schema/TableDef.h"
#include "data/schema/TextIndex.h"

#include <QSqlError>
#include <QSqlQuery>

namespace storegen {
namespace {

// Statements outside the account rules (engine settings, the indexes' DDL).
bool run(CAdoConn& conn, const QString& text, QString* error)
{
    QSqlQuery q(Database::connection(conn.connectionName()));
    if (q.exec(text))
        return true;
    if (error)
        *error = text.left(120) + QStringLiteral(": ") + q.lastError().text();
    return false;
}

QVariant value(CAdoConn& conn, const QString& text)
{
    QSqlQuery q(Database::connection(conn.connectionName()));
    // A failed statement and an empty result both give an invalid QVariant, which callers read as
    // zero, an empty string or "not there".
    return q.exec(text) && q.next() ? q.value(0) : QVariant();
}

// The trigram index of `t` on PostgreSQL: where pg_trgm lives when the index
// exists, else empty.
QString trigramSchemaOfIndex(CAdoConn& conn, const schema::Table& t)
{
    if (!value(conn, QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname='%1' AND indexname='%2'")
                         .arg(t.catalog, schema::textIndexName(t.name))).isValid())
        return {};
    return value(conn, QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid=e.extnamespace "
                                      "WHERE e.extname='pg_trgm'")).toString();
}
}

LoadSettings::LoadSettings(CAdoConn& conn) : m_connection(conn.connectionName())
{
    // On PostgreSQL m_restore stays empty, so the destructor changes nothing.
    if (conn.engine() != Engine::SQLite)
        return;
    for (const QString& file : QStringList{QStringLiteral("main")} + Database::catalogs()) {
        // Both settings are read before either is changed, since these values are what the
        // destructor writes back.
        const QString journal = value(conn, QStringLiteral("PRAGMA %1.journal_mode").arg(file)).toString();
        const QString sync = value(conn, QStringLiteral("PRAGMA %1.synchronous").arg(file)).toString();
        if (journal.isEmpty() || sync.isEmpty())
            continue;
        // Without a journal SQLite cannot roll back, so a load that fails midway may leave its
        // rows behind. The undo is noted only if the change ran.
        if (run(conn, QStringLiteral("PRAGMA %1.journal_mode=OFF").arg(file), nullptr))
            m_restore << QStringLiteral("PRAGMA %1.journal_mode=%2").arg(file, journal);
        if (run(conn, QStringLiteral("PRAGMA %1.synchronous=OFF").arg(file), nullptr))
            m_restore << QStringLiteral("PRAGMA %1.synchronous=%2").arg(file, sync);
    }
}

LoadSettings::~LoadSettings()
{
    QSqlQuery q(Database::connection(m_connection));
    for (const QString& s : m_restore)
        q.exec(s);
}

bool loadSearched(CAdoConn& conn, const QString& table, qint64 rows, const std::function<bool()>& load, QString* error)
{
    const schema::Table* t = schema::findStoreTable(table);
    if (!t || (t->pieceSearch.isEmpty() && t->textSearch.isEmpty()))
        return load();
    const qint64 held = value(conn, QStringLiteral("SELECT count(*) FROM ") + t->qualified()).toLongLong();
    // With 1,000,000 rows held, adding 10,000 keeps the triggers; adding 1,000,000, or filling an
    // empty table, takes the rebuild.
    if (rows < held)
        return load();  // the triggers' work is then the smaller
    const Engine e = conn.engine();
    const bool sqlite = e == Engine::SQLite;
    // Looked up before the drops: once the index is gone this would come back empty and the index
    // would not be rebuilt.
    const QString trgm = sqlite || t->textSearch.isEmpty() ? QString() : trigramSchemaOfIndex(conn, *t);

    QStringList triggers;
    if (!t->pieceSearch.isEmpty())
        triggers << schema::pieceTriggers(t->name) << schema::pieceCountTriggers(t->name);
    if (sqlite && !t->textSearch.isEmpty())
        triggers << schema::textIndexTriggers(t->name);
    QStringList off;
    for (const QString& name : triggers)
        off << (sqlite ? QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(t->catalog, name)
                       : QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, t->qualified()));
    if (!trgm.isEmpty())
        off << QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(t->catalog, schema::textIndexName(t->name));
    for (const QString& s : off)
        if (!run(conn, s, error))
            return false;

    const bool loaded = load();
    // Built again whether or not the load went in, so that the table is
    // never left without its triggers.
    QStringList on;
    if (!t->pieceSearch.isEmpty())
        on << schema::pieceIndexSql(*t, e) << schema::pieceCountSql(*t, e);
    if (sqlite && !t->textSearch.isEmpty())
        on << schema::textIndexSql(*t, e);
    else if (!trgm.isEmpty())
        on << schema::textIndexSql(*t, e, trgm);
    // After a failed load, rebuild errors go to why, so that the load's own message in error
    // survives.
    QString why;
    for (const QString& s : on)
        if (!run(conn, s, loaded ? error : &why))
            return false;
    return loaded;
}
}
