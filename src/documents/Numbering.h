#pragma once
// Document numbers: prefix + server date "%Y-%m-%d" + "-" + serial "%3.3d".
// The counter row of a kind (dian.bianhao) holds the serial the next new
// document of the kind will get. A posting takes it and moves it on with one
// relative update inside its own transaction, so two postings never get the
// same serial.
#include "data/AdoConn.h"
#include "documents/DocKind.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace numbering {
// "JH-2015-06-09-007"; serials above 999 print in full.
QString format(const QString& prefix, const QDate& date, qint64 serial);

// The serial of a number in the counter's form (prefix, date, serial) and
// its date; 0 when the number is not in that form (typed by hand).
qint64 serialOf(const QString& prefix, const QString& number, QDate* date = nullptr);

// The serial a new document shows now; creates the counter with 1 when the
// account has none for the kind. 0 on a database error. `lock` holds the
// counter's row for the rest of the unit of work (PostgreSQL; on SQLite the
// unit already holds the write lock), so that a number judged free stays free.
qint64 currentSerial(CAdoConn& conn, const QString& kind, bool lock = false);
// Hands out the current serial and moves the counter on by one, atomically.
// Meant to run inside the posting's unit of work. 0 on a database error.
// *time, when asked, gets the server time of the same statement.
qint64 takeSerial(CAdoConn& conn, const QString& kind, QDateTime* time = nullptr);

// Takes `shown` when it is the counter's current serial, in one statement
// that holds the counter's row as currentSerial(lock) does: 1 when taken, 0
// when the counter holds another serial or none yet, -1 on a database error.
int takeShownSerial(CAdoConn& conn, const QString& kind, qint64 shown, QDateTime* time = nullptr);

// Is the number already a document of the account (in the kind's number
// table: the journal, or the kind's own table)?
// With `drafts`, a draft of the kind holding it counts as well (a new
// document never takes a draft's number).
bool numberTaken(CAdoConn& conn, const doc::DocKind& kind, const QString& number, bool* ok = nullptr, bool drafts = false);
}
