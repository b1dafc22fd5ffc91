#pragma once
// The finance ledger's bookings (mingxi) and their summaries by month
// (mingxiyue) and by day (mingxiri): for each direction, account code and
// month (yyyymm) or day (yyyymmdd) the sum and the count of the valid
// bookings (hong 0), by the booking's own time. A statement over a period
// reads its whole months and the whole days of its partial months here,
// and from the bookings only a day the period starts or ends inside.
//
// Every writer of bookings goes through here, so both summaries change in
// the unit of work that writes them, months before days: write() (or
// writeStatements()) for new bookings, takeBack() for a document's bookings
// a reversal flags. The closing, the initialisation and the older-data
// import clear them with the bookings; rebuild() makes them anew from them
// (the schema upgrade, a generated store).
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
// document's own) and apart from them the months' and the days' rows, which
// other units lock too (LockOrder.h).
bool writeStatements(CAdoConn& conn, const QList<QVariantMap>& rows, QList<Sql>* bookingRows, QList<Sql>* summaries,
                     QString* error);
// Flags the valid bookings of document `number` of kind `kind` reversed and
// takes them off their months and days; a month or day left without a
// valid booking goes.
bool takeBack(CAdoConn& conn, const QString& number, const QString& kind, QString* error);

// The statements that make both summaries anew from the bookings, of the
// signed-in account (`:userid` bound by the connection) or of every account.
QStringList rebuildStatements(Engine engine, bool oneAccount);
bool rebuild(CAdoConn& conn, QString* error);

}
