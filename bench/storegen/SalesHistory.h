#pragma once
// A sales history for the sales report benchmarks, added to an account that
// holds a generated store (products, customers, employees, warehouses):
// documents of three lines each, spread evenly over the two years before
// now, as the sale-type postings write them — the sales lines (spxsmingxi)
// and, for every sold line, its cost row (spxschengben). Six documents in
// ten are sales documents to the store's customers in turn, two retail sales
// (the shared partner 0), one a sales return and one a retail return; one in
// fifty is reversed. A sales document's cash stands on each of its lines.
// The account gets five stores and the sale methods 现金 and 刷卡 when it has
// none.
#include "data/AdoConn.h"

#include <functional>

namespace storegen {

// Adds `lines` lines unless the account holds at least that many already
// (*reused tells which).
bool addSalesHistory(CAdoConn& conn, qint64 lines, bool* reused, QString* error,
                     const std::function<void(const QString&)>& progress = {});

}
