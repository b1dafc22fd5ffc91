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

// Moves the counter back by one, after takeSerial in the same unit of work
// (which holds its row) took a serial the document does not use.
bool giveBackSerial(CAdoConn& conn, const QString& kind);

// Claiming a serial without the counter's row. The counter's row is held
// from its update to the commit, so a posting that took it first held it
// through all its numbered rows and the commit's sync, and postings of one
// kind on several connections took turns for all of that. A claim instead
// takes a transaction lock on the serial itself (PostgreSQL's advisory
// lock, tried, never waited for; on SQLite the unit holds the whole store),
// and the counter is moved past the serial with the unit's last rows
// (counterPast). A serial another unit holds is passed over (or, for the
// kinds whose numbers run without gaps, waited for); the number's use test,
// in a statement after the claim, sees every unit that held it before.
// takeSerial claims the serial it takes as well.

// Claims `serial` for the unit: 1 when claimed, 0 when another unit holds
// it, -1 on a database error; *time gets the server time. With `wait`, a
// unit that holds it is waited for (its commit or rollback) and the serial
// claimed then: for kinds whose postings may still be refused after their
// number, whose serials are never passed over. Waiting keeps the lock
// order: a unit waits before its number, holding rows of steps 1 to 3 only,
// and the unit it waits for takes no such row after its claim (LockOrder.h).
int claimSerial(CAdoConn& conn, const QString& kind, qint64 serial, QDateTime* time, bool wait = false);
// Claims the first serial from `from` on that no other unit holds; 0 on a
// database error.
qint64 claimFrom(CAdoConn& conn, const QString& kind, qint64 from);
// The counter moved on to at least serial + 1, never back.
Sql counterPast(const QString& kind, qint64 serial);

// Is the number already a document of the account (in the kind's number
// table: the journal, or the kind's own table)?
// With `drafts`, a draft of the kind holding it counts as well (a new
// document never takes a draft's number).
// With `counter`, the counter's serial is read in the same statement (0
// when there is none), so that both are seen as they stood at one moment.
bool numberTaken(CAdoConn& conn, const doc::DocKind& kind, const QString& number, bool* ok = nullptr, bool drafts = false,
                 qint64* counter = nullptr);
}
