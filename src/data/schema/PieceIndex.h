#pragma once
// The piece index answers "contains" searches of one or two characters, which
// have no trigram: a table of every one- and two-character piece of the
// lower-cased texts of a table's pieceSearch columns, one row per account,
// piece and row, with a bit per column that holds the piece ("lie": bit i for
// pieceSearch[i]). Lower-casing is the engine's own, as its case-insensitive
// LIKE / ILIKE does it, so "column contains the text" is exactly "the row has
// the piece lower(text)".
//
// Triggers keep it in the same statements that write the rows: on SQLite one
// per row, on PostgreSQL one per statement for inserts and deletes (a bulk
// import is one set-based step) and one per row whose searched texts changed.
// Their statements, and the fill of an existing table, are the same SQL on
// both engines; pieces come from a table of the numbers 1..2000.
#include "data/ConnectionSettings.h"
#include "data/schema/TableDef.h"

#include <QString>
#include <QStringList>

namespace schema {

// "shangpin_zi"
QString pieceTableName(const QString& table);
// The triggers (and on PostgreSQL their functions) that keep it.
QStringList pieceTriggers(const QString& table);
// The numbers table in `catalog` ("dian.xuhao") and the statements that
// create and fill it.
QString numbersTableName();
QStringList numbersSql(const QString& catalog, Engine e);
// Statements that (re)create the piece table and its triggers from nothing
// and fill it from the table's rows. The numbers table must exist.
QStringList pieceIndexSql(const Table& t, Engine e);
}
