#pragma once
// Short reads on the embedded store through SQLite's own interface, on the
// very handle Qt's driver holds (its transaction, busy handler and hooks
// apply). Qt's driver asks SQLite for each text as UTF-16, which SQLite
// converts into a buffer of its own that Qt then copies, and keeps every
// row's values in a cache that the reader copies out again; a list's page,
// whose cells are mostly names, spent more on that than on the statement.
// Here each text is read as stored (UTF-8) into its QString once and the
// values go straight into the rows.
//
// The values are those Qt's driver gives for each column: INTEGER as
// qlonglong, REAL as double (or an integer where the connection's precision
// policy asks it), TEXT as QString, NULL as a null QString, BLOB as
// QByteArray. Values are bound as the driver binds them; a value of a type
// it would bind by its text is left to the driver (NotTaken).
#include "data/RowSet.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QSqlDatabase;
struct sqlite3;

namespace sqlitenative {

// The SQLite handle of an open connection of Qt's driver; null for another
// driver or a closed connection.
sqlite3* handleOf(const QSqlDatabase& db);

using Binds = QList<QPair<QString, QVariant>>;  // placeholder with its colon, value

enum class Outcome { Read, Failed, NotTaken };

// Whether every value is one read() binds as the driver does (else the
// driver runs the statement): asked before the statement is admitted.
bool takes(const Binds& binds);

// Runs `text` on the open SQLite connection `connection`, the statement
// kept prepared per connection and text, its placeholders given `binds`
// and then `implicit` (where not null), which takes precedence as the
// driver's last bind does; a placeholder given no value is NULL. Every row
// is read into `out` and the statement reset before it returns.
// NotTaken: not an SQLite connection, or a statement or value the driver
// must run; Failed: `error` tells, as the driver's would.
Outcome read(const QString& connection, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit,
             RowSet* out, QSqlError* error);

// A mark of every row the connection can read: the data version of each
// of `schemas` (PRAGMA <schema>.data_version, which moves with every commit
// of another connection, in this process or another) and the connection's
// own changes (sqlite3_total_changes64, which the data version leaves out).
// Two equal marks prove that nothing was written between them. None inside
// a transaction, or where the connection is not SQLite's.
std::optional<QByteArray> changeMark(const QString& connection, const QStringList& schemas);

// The connection is about to close: its kept statements are finalized, so
// that SQLite closes the file with it.
void forget(const QString& connection);

}  // namespace sqlitenative
