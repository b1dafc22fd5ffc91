#pragma once
// The sales lines' totals by customer (dwxiaoshou): for each partner with a
// valid sales line (hong 0, dwid <> 0) the quantities sold and returned, the
// amount with returns counted in (a returned line's amount taken off) and the
// number of lines, so that the customers' sales status reads one row a
// customer, whatever the history.
//
// The sales statistics keep it (SalesStats.h): with the lines they write and
// with the lines a reversal flags, each in a statement of its own, because
// other units wait for a customer's row (LockOrder.h). The closing, the
// initialisation and the older-data import clear it with the lines;
// rebuild() makes it anew from them (the schema upgrade, a generated store).
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"

#include <QMap>
#include <QStringList>

namespace customersales {

struct Sums {
    double sold = 0, returned = 0, amount = 0;
    int lines = 0;
};
using ByCustomer = QMap<qint64, Sums>;

// Adds one valid line of customer `dwid` (none for 0) as its row stands:
// quantities sold and returned, and its own amount.
void add(ByCustomer& into, qint64 dwid, double sold, double returned, double amount);
// Adds `sums` to the customers' rows (`sign` 1), or takes them off (-1), and
// then drops the rows of those customers left without a valid line.
bool write(CAdoConn& conn, const ByCustomer& sums, int sign, QString* error);

// The statements that make the totals anew from the lines, of the signed-in
// account (`:userid` bound by the connection) or of every account.
QStringList rebuildStatements(Engine engine, bool oneAccount);
bool rebuild(CAdoConn& conn, QString* error);

}
