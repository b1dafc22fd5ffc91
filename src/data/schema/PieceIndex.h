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
//
// Beside it, the piece counts: for every piece of three or four characters
// of those texts, the number of the account's rows that hold it in any of
// the columns ("shu"), kept by triggers of their own. A list's count of such
// a text reads one row of it, where the trigram index finds candidates that
// must each be read and tested (a text in one product of ten: 100,000 rows).
#include "data/ConnectionSettings.h"
#include "data/schema/TableDef.h"

#include <QString>
#include <QStringList>

namespace schema {

// The lengths of the counted pieces.
constexpr int kCountedShortest = 3;
constexpr int kCountedLongest = 4;

// "shangpin_zi"
QString pieceTableName(const QString& table);
// "shangpin_zishu", and the triggers that keep it.
QString pieceCountTableName(const QString& table);
QStringList pieceCountTriggers(const QString& table);
// The triggers (and on PostgreSQL their functions) that keep it.
QStringList pieceTriggers(const QString& table);
// The numbers table in `catalog` ("dian.xuhao") and the statements that
// create and fill it.
QString numbersTableName();
QStringList numbersSql(const QString& catalog, Engine e);
// Statements that (re)create the piece table and its triggers from nothing
// and fill it from the table's rows. The numbers table must exist.
QStringList pieceIndexSql(const Table& t, Engine e);
// The same for the piece counts.
QStringList pieceCountSql(const Table& t, Engine e);
}
