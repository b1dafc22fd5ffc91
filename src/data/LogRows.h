#pragma once
// The operation log's rows (yonghu.rizhi) written by a unit of work.
//
// On the embedded store every catalog is a file of its own in WAL mode, where
// a commit is atomic per file only: the store file commits first, the account
// file last (Database attaches it last). So a log row written inside a unit
// goes first into dian.rizhidai, in the store's file, and yonghu.rizhidao
// records in the account's file that it arrived. A crash between the two
// files' commits leaves a waiting row that never arrived; the next unit that
// logs, or the next opening of the store, delivers it. Delivered rows leave
// dian.rizhidai in a later unit, once their arrival is committed.
// On PostgreSQL, and outside a unit, the row is one plain insert.
#include "data/AdoConn.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace logrows {

// Adds one row (account, employee, text, the server's time) through the
// connection of `conn`; false with the error in *error when given.
bool add(AdoConnBase& conn, qint64 yhid, qint64 ygid, const QString& neirong, QString* error = nullptr);
// The signed-in account's row (:userid) as one plain insert, for a
// StatementBatch, where the store needs no waiting row; none on the embedded
// store inside a unit, where add() writes it.
std::optional<Sql> plainRow(AdoConnBase& conn, qint64 ygid, const QString& neirong);

// Makes the two tables when missing and delivers what a crash left waiting
// (an embedded store's connection, right after its catalogs are attached).
bool prepare(QSqlDatabase& db, QString* error);
}
