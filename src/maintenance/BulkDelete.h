#pragma once
// Deleting most of a table's rows. On SQLite each deleted row takes its
// entries out of every index of the table one by one, and the indexes keep
// them in other orders than the rows, so each row reaches index pages out
// of order and the time grows faster than the rows. When at least as many
// rows go as stay, the table's indexes are dropped, the rows deleted in one
// pass over the table and the indexes built again from the rows that stay
// (a sort), inside the caller's unit: a failure rolls the indexes back with
// the rows. PostgreSQL only marks the rows it deletes, in the table's order,
// and leaves its indexes to vacuum: there the statement runs as it is.
#include "data/AdoConn.h"

#include <QString>

namespace bulkdelete {
// DELETE FROM dian.<table> WHERE <where> (the account bound through
// :userid) inside the caller's unit; false with the error.
bool run(CAdoConn& conn, const QString& table, const QString& where, QString* error);
}
