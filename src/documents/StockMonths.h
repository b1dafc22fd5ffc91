#pragma once
// The stock movements summed by product, warehouse and month (spmingxiyue):
// for each month (yyyymm) the valid movement rows' (hong 0) quantities in
// and out, the stock value they brought in and took out (bdjine by its
// sign), the first and last of them (lowest and highest spmxid: the bounds
// of the month's rows, whatever order they were written in), and leiji,
// what the valid rows of that month and of every earlier one brought in
// less what they took out. The rows of ckid 0 sum all warehouses together.
// A report over a period reads its whole months here and only its partial
// months from the movements; what came before a month is the leiji of the
// latest month before it, one row however long the history.
//
// The ledger keeps it in the unit of work that writes the movements: add()
// for the rows it inserts, takeBack() for the rows a reversal flags. The
// closing and the initialisation clear it with the movements; rebuild()
// makes it anew from them (the schema upgrade, the older-data import).
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"
#include "data/StatementBatch.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace stockmonths {

inline const QString kTable = QStringLiteral("spmingxiyue");

// One movement row as the summary sees it.
struct Moved {
    qint64 spmxid = 0, spid = 0, ckid = 0;
    double in = 0, out = 0, value = 0;  // ruku, chuku, bdjine
    int month = 0;                      // yyyymm of shijian
};
// Reads the columns kMovedColumns of a row, from column `at` on.
Moved movedOf(const QSqlRecord& r, int at = 0);
inline const QString kMovedColumns = QStringLiteral("spmxid, spid, ckid, ruku, chuku, bdjine, shijian");
// yyyymm and yyyymmdd of a stored time ("yyyy-MM-dd HH:mm:ss" or a date-time value).
int monthOf(const QVariant& time);
int dayOf(const QVariant& time);
// The same yyyymm and yyyymmdd of a time column in SQL.
QString monthExpr(Engine engine, const QString& column);
QString dayExpr(Engine engine, const QString& column);

// Valid rows just written (of one month: a posting's rows share its time):
// added to their month, and their in less out to the leiji of every later
// month of their product and warehouse (a row stamped with an older time).
bool add(CAdoConn& conn, const QList<Moved>& rows, QString* error);
// The same statements, queued to go with the unit's other writes.
void add(const CAdoConn& conn, const QList<Moved>& rows, StatementBatch& into);
// Rows that were valid and are now flagged reversed: taken off their months
// and the leiji of the later months, the months' first and last rows found
// again among the rows still valid.
bool takeBack(CAdoConn& conn, const QList<Moved>& rows, QString* error);

// The statements that make the summary anew from the movements, of the
// signed-in account (`:userid` bound by the connection) or of every account.
QStringList rebuildStatements(Engine engine, bool oneAccount);
bool rebuild(CAdoConn& conn, QString* error);

}
