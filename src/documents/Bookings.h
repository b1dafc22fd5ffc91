#pragma once
// The finance ledger's bookings (mingxi) and their monthly summary
// (mingxiyue): for each direction, account code and month (yyyymm) the sum
// and the count of the valid bookings (hong 0). A statement over a period
// reads its whole months here and only its partial months from the
// bookings.
//
// Every writer of bookings goes through here, so the summary changes in the
// unit of work that writes them: write() (or writeStatements()) for new bookings, takeBack() for a
// document's bookings a reversal flags. The closing, the initialisation and
// the older-data import clear it with the bookings; rebuild() makes it anew
// from them (the schema upgrade, a generated store).
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace bookings {

// Writes booking rows (columns of mingxi; shijian as "yyyy-MM-dd HH:mm:ss"
// text or a date-time) and adds the valid ones to their months.
bool write(CAdoConn& conn, const QList<QVariantMap>& rows, QString* error);
// The statements write() runs, for a StatementBatch: the booking rows (the
// document's own) and apart from them the months' rows, which other units
// lock too (LockOrder.h).
bool writeStatements(CAdoConn& conn, const QList<QVariantMap>& rows, QList<Sql>* bookingRows, QList<Sql>* months,
                     QString* error);
// Flags the valid bookings of document `number` of kind `kind` reversed and
// takes them off their months; a month left without a valid booking goes.
bool takeBack(CAdoConn& conn, const QString& number, const QString& kind, QString* error);

// The statements that make the summary anew from the bookings, of the
// signed-in account (`:userid` bound by the connection) or of every account.
QStringList rebuildStatements(Engine engine, bool oneAccount);
bool rebuild(CAdoConn& conn, QString* error);

}
