#pragma once
// The trigram index that answers "contains" searches over a table's
// textSearch columns without reading every row.
//   PostgreSQL: one GIN index with pg_trgm's operator class per column; the
//     planner uses it for the ILIKE conditions themselves.
//   SQLite: an FTS5 table with the trigram tokenizer whose content is the
//     table itself, kept in step by triggers; a search narrows the rows
//     through it and the LIKE test on those rows keeps the result exact.
#include "data/ConnectionSettings.h"
#include "data/schema/TableDef.h"

#include <QString>
#include <QStringList>

namespace schema {

// The PostgreSQL index / the SQLite FTS5 table ("shangpin_fts").
QString textIndexName(const QString& table);
// The SQLite triggers that keep the FTS5 table in step.
QStringList textIndexTriggers(const QString& table);

// Statements that (re)create the index from nothing and fill it from the
// table's rows. `trigramSchema` is where pg_trgm lives (PostgreSQL only).
QStringList textIndexSql(const Table& t, Engine e, const QString& trigramSchema = QString());
}
