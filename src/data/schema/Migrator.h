#pragma once
// Brings one database up to the table descriptions: creates missing schemas,
// tables, columns and indexes, records the version, and never drops or
// changes what is there. Running it again on an up-to-date database changes
// nothing. Everything runs in one transaction.
#include "data/schema/Ddl.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace schema {

// The version stored for `part` in the version table of `catalog` (empty for
// local files); -1 when the table or its row is missing. Reads only.
bool readStoredVersion(const QSqlDatabase& db, Engine engine, const QString& part, const QString& catalog,
                       int* stored, QString* error);

class Migrator {
public:
    Migrator(QSqlDatabase db, Engine engine, Flavour flavour, QStringList* log)
        : m_db(std::move(db)), m_engine(engine), m_flavour(flavour), m_log(log) {}

    // `part` names the version row ("central", "qtsys", ...); `versionCatalog`
    // is the catalog that holds the version table (empty for local files).
    // `seed` runs inside the same transaction after the tables exist.
    bool run(const QString& part, const QString& versionCatalog, const QList<Table>& tables, int version,
             const std::function<bool(QString*)>& seed, QString* error);

    bool exec(const QString& sql, QString* error);
    // The version the database had before this run (-1 for a new one); the
    // seed reads it to run data fixes once.
    int storedVersion() const { return m_stored; }
    void note(const QString& line);

private:
    struct CatalogState {
        QSet<QString> tables;
        QHash<QString, QSet<QString>> columns;
        QSet<QString> indexes;
        QSet<QString> triggers;  // on PostgreSQL of every table of the catalog
    };
    bool ensureCatalog(const QString& catalog, QString* error);
    bool load(const QString& catalog, CatalogState* state, QString* error);
    bool applyTable(const Table& t, CatalogState& state, QString* error);
    bool applyTextIndex(const Table& t, CatalogState& state, QString* error);
    bool applyPieceIndex(const Table& t, CatalogState& state, QString* error);
    bool trigramSchema(QString* schemaName, QString* error);
    bool checkVersion(const QString& part, const QString& catalog, int version, int* stored, QString* error);

    QSqlDatabase m_db;
    Engine m_engine;
    Flavour m_flavour;
    QStringList* m_log;
    int m_stored = -1;
    QString m_trigramSchema;  // where pg_trgm lives; "-" when it cannot be had
};
}
