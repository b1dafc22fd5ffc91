/*
 * Brings the tables of one part of the database up to the form this program describes, on
 * PostgreSQL or SQLite. Migrator::run does it all in one transaction: it takes a lock, loads what
 * each catalog holds into a CatalogState, refuses a newer version, creates what is missing, seeds
 * and records the version. The apply methods compare a description with that state and add to it
 * what they create, so later steps need no second look at the database. Any failure puts a text
 * into *error and rolls everything back.
 */
#include "data/schema/Migrator.h"
#include "data/Schema.h"
#include "data/schema/PieceIndex.h"
#include "data/schema/TextIndex.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace schema {

namespace {
// An empty catalog gives the bare name, which the engine resolves itself.
QString versionTable(const QString& catalog)
{
    return catalog.isEmpty() ? QStringLiteral("schema_version") : catalog + QStringLiteral(".schema_version");
}
}

// Without a log the line is dropped. Lines are mostly written before their statement runs, and a
// rollback does not take them back, so the log of a failed run can name tables that do not exist.
void Migrator::note(const QString& line)
{
    if (m_log)
        m_log->append(line);
}

// error may be null, for a caller that does not want an earlier message overwritten. The statement
// is appended after a line break; trigramSchema relies on that to cut it off again.
bool Migrator::exec(const QString& sql, QString* error)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text() + QStringLiteral("\n") + sql;
        return false;
    }
    return true;
}

bool Migrator::ensureCatalog(const QString& catalog, QString* error)
{
    if (catalog.isEmpty() || !pg(m_engine))
        return true;  // SQLite catalogs are the attached files
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"));
    q.addBindValue(catalog);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (q.next())
        return true;
    note(QStringLiteral("创建架构 ") + catalog);
    // An identifier cannot be bound as a value, so the name goes in unquoted and has to be a plain
    // lower-case one: PostgreSQL would fold capitals, while the lookup above and load compare the
    // exact spelling.
    return exec(QStringLiteral("CREATE SCHEMA ") + catalog, error);
}

// Adds the names to *s without clearing it, so the caller passes an empty state.
bool Migrator::load(const QString& catalog, CatalogState* s, QString* error)
{
    QSqlQuery q(m_db);
    // Reads the error of q, so it serves just the statements run through q; the table_info query
    // further down reports its own.
    auto fail = [&] {
        *error = q.lastError().text();
        return false;
    };
    if (pg(m_engine)) {
        const QString schemaName = catalog.isEmpty() ? QStringLiteral("public") : catalog;
        q.prepare(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = ?"));
        q.addBindValue(schemaName);
        if (!q.exec())
            return fail();
        while (q.next()) {
            // One query fills both sets: a table with three columns gives three rows, and the set
            // keeps its name once.
            s->tables.insert(q.value(0).toString());
            s->columns[q.value(0).toString()].insert(q.value(1).toString());
        }
        q.prepare(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ?"));
        q.addBindValue(schemaName);
        if (!q.exec())
            return fail();
        while (q.next())
            s->indexes.insert(q.value(0).toString());
        // Internal triggers, such as those PostgreSQL makes for foreign keys, are left out. Just
        // the name is kept, not the table, so trigger names have to be unique within a catalog.
        q.prepare(QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                 "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ? AND NOT t.tgisinternal"));
        q.addBindValue(schemaName);
        if (!q.exec())
            return fail();
        while (q.next())
            s->triggers.insert(q.value(0).toString());
        return true;
    }
    const QString master = (catalog.isEmpty() ? QStringLiteral("main") : catalog) + QStringLiteral(".sqlite_master");
    if (!q.exec(QStringLiteral("SELECT type, name FROM ") + master))
        return fail();
    QStringList tables;
    while (q.next()) {
        if (q.value(0).toString() == QLatin1String("table"))
            tables << q.value(1).toString();
        else if (q.value(0).toString() == QLatin1String("index"))
            s->indexes.insert(q.value(1).toString());
        else if (q.value(0).toString() == QLatin1String("trigger"))
            s->triggers.insert(q.value(1).toString());
    }
    for (const QString& t : tables) {
        s->tables.insert(t);
        QSqlQuery c(m_db);
        if (!c.exec(QStringLiteral("PRAGMA %1.table_info(%2)")
                        .arg(catalog.isEmpty() ? QStringLiteral("main") : catalog, t))) {
            *error = c.lastError().text();
            return false;
        }
        // Column 0 of table_info is the column's number, column 1 its name.
        while (c.next())
            s->columns[t].insert(c.value(1).toString());
    }
    return true;
}

// Adds and never drops or retypes: a column that exists under the right name is taken as it is,
// whatever its type. s is updated after each successful statement.
bool Migrator::applyTable(const Table& t, CatalogState& s, QString* error)
{
    if (!s.tables.contains(t.name)) {
        note(QStringLiteral("创建表 ") + t.qualified());
        if (!exec(createTableSql(t, m_engine, m_flavour), error))
            return false;
        s.tables.insert(t.name);
        for (const Column& c : t.columns)
            s.columns[t.name].insert(c.name);
    } else {
        // An older version of the table: add what is missing, keep the rest.
        for (const Column& c : t.columns) {
            if (s.columns[t.name].contains(c.name))
                continue;
            // A key column cannot be filled in for rows that already exist, so the run stops here
            // instead of adding it.
            if (c.kind == Kind::Key) {
                *error = QStringLiteral("表 %1 缺少主键列 %2,无法自动升级").arg(t.qualified(), c.name);
                return false;
            }
            note(QStringLiteral("添加列 %1.%2").arg(t.qualified(), c.name));
            if (!exec(addColumnSql(t, c, m_engine, m_flavour), error))
                return false;
            s.columns[t.name].insert(c.name);
        }
    }
    // Indexes come after the columns, since one may cover a column added just now. They are
    // matched by name alone, so a changed definition reaches an existing store only under a new
    // name.
    for (const Index& i : effectiveIndexes(t, m_engine, m_flavour)) {
        if (s.indexes.contains(i.name))
            continue;
        note(QStringLiteral("创建索引 %1 (%2)").arg(i.name, t.qualified()));
        if (!exec(createIndexSql(t, i, m_engine), error))
            return false;
        s.indexes.insert(i.name);
    }
    if (m_flavour != Flavour::Central)
        return true;
    return (t.textSearch.isEmpty() || applyTextIndex(t, s, error))
           && (t.pieceSearch.isEmpty() || applyPieceIndex(t, s, error));
}

// pg_trgm comes with the server's contrib modules; creating it needs the
// right to. A server without it keeps plain scans: the searches give the same
// rows, only slower.
bool Migrator::trigramSchema(QString* schemaName, QString* error)
{
    // Returns false when the query fails; an extension that is not installed is a success with
    // *found empty.
    auto lookup = [&](QString* found) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON "
                                   "n.oid=e.extnamespace WHERE e.extname='pg_trgm'"))) {
            *error = q.lastError().text();
            return false;
        }
        *found = q.next() ? q.value(0).toString() : QString();
        return true;
    };
    // m_trigramSchema has three states: empty means not asked yet, "-" means asked and not
    // available, anything else is the schema that holds the extension. The "-" keeps a refused
    // CREATE EXTENSION from being tried again for every table.
    if (m_trigramSchema.isEmpty()) {
        QString found;
        if (!lookup(&found))
            return false;
        if (found.isEmpty()) {
            // On PostgreSQL a failed statement makes the whole transaction unusable. The savepoint
            // confines a refused CREATE EXTENSION to itself, and needs the transaction that run
            // has opened.
            if (!exec(QStringLiteral("SAVEPOINT mirl_trgm"), error))
                return false;
            QString why;
            if (exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"), &why)) {
                note(QStringLiteral("启用 pg_trgm"));
                // Asked again because the schema the extension landed in depends on the
                // connection's settings.
                if (!exec(QStringLiteral("RELEASE SAVEPOINT mirl_trgm"), error) || !lookup(&found))
                    return false;
            } else {
                note(QStringLiteral("无法启用 pg_trgm, 模糊查找逐行比较: ") + why.section(QLatin1Char('\n'), 0, 0));
                // This makes the transaction usable again; the savepoint itself stays until the
                // transaction ends.
                if (!exec(QStringLiteral("ROLLBACK TO SAVEPOINT mirl_trgm"), error))
                    return false;
            }
        }
        m_trigramSchema = found.isEmpty() ? QStringLiteral("-") : found;
    }
    *schemaName = m_trigramSchema == QLatin1String("-") ? QString() : m_trigramSchema;
    return true;
}

bool Migrator::applyTextIndex(const Table& t, CatalogState& s, QString* error)
{
    const QString name = textIndexName(t.name);
    QString trgm;
    if (pg(m_engine)) {
        // The index is looked for before the extension, so a database that has it never gets to
        // CREATE EXTENSION. Without the extension nothing is recorded as created, and a later
        // Migrator tries again.
        if (s.indexes.contains(name))
            return true;
        if (!trigramSchema(&trgm, error))
            return false;
        if (trgm.isEmpty())
            return true;
    } else {
        // On SQLite the table counts as complete only together with all its triggers: while one
        // was missing, rows may have changed without reaching the index, so it is built again.
        bool complete = s.tables.contains(name);
        for (const QString& tr : textIndexTriggers(t.name))
            complete = complete && s.triggers.contains(tr);
        if (complete)
            return true;
    }
    // Built from nothing and filled from the rows already there.
    note(QStringLiteral("创建查找索引 %1 (%2)").arg(name, t.qualified()));
    for (const QString& sql : textIndexSql(t, m_engine, trgm))
        if (!exec(sql, error))
            return false;
    // The name is an index on PostgreSQL and a table on SQLite; entering it in both sets covers
    // either engine.
    s.indexes.insert(name);
    s.tables.insert(name);
    for (const QString& tr : textIndexTriggers(t.name))
        s.triggers.insert(tr);
    return true;
}

// Builds two tables, the pieces and their counts, each with its own triggers. Both need the shared
// numbers table of the catalog.
bool Migrator::applyPieceIndex(const Table& t, CatalogState& s, QString* error)
{
    // Each built from nothing and filled from the rows already there, when it
    // or one of its triggers is missing.
    auto build = [&](const QString& name, const QStringList& triggers, const QStringList& sql) {
        bool complete = s.tables.contains(name) && s.tables.contains(numbersTableName());
        for (const QString& tr : triggers)
            complete = complete && s.triggers.contains(tr);
        if (complete)
            return true;
        note(QStringLiteral("创建查找索引 %1 (%2)").arg(name, t.qualified()));
        // On an empty store the first build puts the numbers table in front of its own statements
        // and records it, so the second build runs just its own.
        QStringList all;
        if (!s.tables.contains(numbersTableName()))
            all << numbersSql(t.catalog, m_engine);
        for (const QString& statement : all + sql)
            if (!exec(statement, error))
                return false;
        s.tables.insert(name);
        s.tables.insert(numbersTableName());
        for (const QString& tr : triggers)
            s.triggers.insert(tr);
        return true;
    };
    return build(pieceTableName(t.name), pieceTriggers(t.name), pieceIndexSql(t, m_engine))
           && build(pieceCountTableName(t.name), pieceCountTriggers(t.name), pieceCountSql(t, m_engine));
}

// Reads without changing anything. *stored stays -1 both when there is no version table and when
// the table has no row for this part, so success alone does not mean a version was found.
bool readStoredVersion(const QSqlDatabase& db, Engine engine, const QString& part, const QString& catalog,
                       int* stored, QString* error)
{
    *stored = -1;
    QSqlQuery q(db);
    // A server nobody has set up has no version table; a start reads that
    // as "no version" rather than failing on the server's error.
    if (pg(engine)) {
        // to_regclass gives NULL for an unknown name instead of an error, which inside a
        // transaction would spoil the statements after it.
        q.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
        q.addBindValue(catalog.isEmpty() ? QStringLiteral("schema_version") : versionTable(catalog));
    } else {
        q.prepare(QStringLiteral("SELECT count(*) > 0 FROM %1.sqlite_master WHERE type = 'table' AND name = 'schema_version'")
                      .arg(catalog.isEmpty() ? QStringLiteral("main") : catalog));
    }
    if (!q.exec() || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.value(0).toBool())
        return true;
    q.prepare(QStringLiteral("SELECT version FROM %1 WHERE part = ?").arg(versionTable(catalog)));
    q.addBindValue(part);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (q.next())
        *stored = q.value(0).toInt();
    return true;
}

QString newerTablesMessage(int stored, int supported)
{
    return QStringLiteral("数据库结构版本 %1 高于本程序支持的版本 %2,请升级程序。").arg(stored).arg(supported);
}

// Fails only for a higher stored version: with version 6, a stored 7 is refused, while 6, 5 and -1
// (not recorded yet) pass.
bool Migrator::checkVersion(const QString& part, const QString& catalog, int version, int* stored, QString* error)
{
    if (!readStoredVersion(m_db, m_engine, part, catalog, stored, error))
        return false;
    if (*stored > version) {
        *error = newerTablesMessage(*stored, version);
        return false;
    }
    return true;
}

bool Migrator::run(const QString& part, const QString& versionCatalog, const QList<Table>& tables, int version,
                   const std::function<bool(QString*)>& seed, QString* error)
{
    // The check reads the schema, then may write. On SQLite the write lock is
    // taken up front (BEGIN IMMEDIATE), so that a start while another
    // program or till writes the store waits within the busy timeout: a
    // deferred transaction that has read can only fail at once when it
    // comes to write. On PostgreSQL two computers setting up one server
    // take turns on the advisory lock.
    if (pg(m_engine) ? !m_db.transaction() : !exec(QStringLiteral("BEGIN IMMEDIATE"), error)) {
        // On SQLite exec has already filled *error.
        if (pg(m_engine))
            *error = m_db.lastError().text();
        return false;
    }
    // Returns false so that a failing step can end with one return. ROLLBACK gets no error
    // pointer, which keeps the message of the step that failed.
    auto rollback = [&] {
        if (pg(m_engine))
            m_db.rollback();
        else
            exec(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    };
    // Has to come before load: the second computer would otherwise read the state from before the
    // first one's commit and try to create the same tables. The lock goes by itself when the
    // transaction ends.
    if (pg(m_engine) && !exec(QStringLiteral("SELECT pg_advisory_xact_lock(74630517)"), error))
        return rollback();

    QStringList catalogs;
    for (const Table& t : tables)
        if (!catalogs.contains(t.catalog))
            catalogs << t.catalog;
    // The version table may live in a catalog that none of the tables use; its state is needed as
    // well.
    if (!catalogs.contains(versionCatalog))
        catalogs << versionCatalog;

    QHash<QString, CatalogState> states;
    for (const QString& c : catalogs) {
        if (!ensureCatalog(c, error) || !load(c, &states[c], error))
            return rollback();
    }
    // The version table is described like any other, so applyTable creates it on the first start
    // and adds a missing column later.
    Table versions;
    versions.catalog = versionCatalog;
    versions.name = QStringLiteral("schema_version");
    versions.columns = {txt("part", 50), integer("version"), dt("shijian")};
    versions.primaryKey = QStringList{QStringLiteral("part")};
    if (!applyTable(versions, states[versionCatalog], error))
        return rollback();

    // Checked before the part's own tables are touched. If it fails, the rollback also takes back
    // a schema or version table created above.
    int stored = -1;
    if (!checkVersion(part, versionCatalog, version, &stored, error))
        return rollback();
    // Runs even when the stored version equals the program's, so a table, column or index that has
    // gone missing comes back at the next run.
    for (const Table& t : tables)
        if (!applyTable(t, states[t.catalog], error))
            return rollback();
    // Set before seed runs, so it is valid during the seeding; -1 stands for a part without a
    // recorded version. seed is called on every run and has to cope with rows that are already
    // there.
    m_stored = stored;
    if (seed && !seed(error))
        return rollback();
    if (stored != version) {
        QSqlQuery q(m_db);
        // Both statements take the version first and the part second, so the same two binds serve
        // either.
        q.prepare(stored < 0 ? QStringLiteral("INSERT INTO %1 (version, part) VALUES (?, ?)").arg(versionTable(versionCatalog))
                              : QStringLiteral("UPDATE %1 SET version = ? WHERE part = ?").arg(versionTable(versionCatalog)));
        q.addBindValue(version);
        q.addBindValue(part);
        if (!q.exec()) {
            *error = q.lastError().text();
            return rollback();
        }
        // A first setup is logged as coming from 0, not from -1.
        note(QStringLiteral("结构版本 %1: %2 -> %3").arg(part).arg(qMax(stored, 0)).arg(version));
    }
    if (pg(m_engine) ? !m_db.commit() : !exec(QStringLiteral("COMMIT"), error)) {
        // Read before the rollback, which could replace the connection's last error.
        if (pg(m_engine))
            *error = m_db.lastError().text();
        // A COMMIT that SQLite refuses as busy leaves the transaction open, so it still has to be
        // closed here.
        return rollback();
    }
    return true;
}
}
