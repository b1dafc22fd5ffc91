#pragma once
// DDL text for one table description on one engine.
#include "data/ConnectionSettings.h"
#include "data/schema/TableDef.h"

#include <QString>
#include <QStringList>

namespace schema {

inline bool pg(Engine e) { return e == Engine::PostgreSQL; }

enum class Flavour {
    Central,  // the shared server tables: identities, NOT NULL, uniques
    Local,    // local SQLite files (settings templates, print styles)
    Archive,  // closing archives: copied keys, NULL kept, no uniques
};

QString columnType(const Column& c, Engine e, Flavour f);
QString createTableSql(const Table& t, Engine e, Flavour f);
// Indexes of the table as this flavour keeps them, with their names.
QList<Index> effectiveIndexes(const Table& t, Engine e, Flavour f);
QString createIndexSql(const Table& t, const Index& i, Engine e);
// ALTER TABLE ... ADD COLUMN; SQLite cannot add a column whose default is
// not a constant, so an added time column there gets no default.
QString addColumnSql(const Table& t, const Column& c, Engine e, Flavour f);
}
