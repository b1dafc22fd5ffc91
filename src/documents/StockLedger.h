#pragma once
// Stock rows of a product: kucun (all warehouses) and ckkucun (one row per
// warehouse), with the movement ledger spmingxi. Every change locks the
// product row first and the warehouse row second, so postings of the same
// products queue instead of deadlocking, and the warehouse rows keep adding
// up to the product row (quantities and values to the cent).
// Call inside the posting's unit of work.
#include "data/AdoConn.h"

#include <QString>

namespace stock {

struct Level {
    double warehouse = 0;  // quantity in the warehouse after the change
    double total = 0;      // quantity over all warehouses after the change
};

// Goods in at cost `amount` (moving average): quantity and value rise, the
// average becomes value / quantity (0 and value 0 when the quantity is 0).
// Missing rows are created. `price` is the line price a new warehouse row starts with.
bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Level* after, QString* error);

struct Movement {
    QString number, kind, memo;
    qint64 spid = 0, ckid = 0;
    double in = 0, out = 0, price = 0, amount = 0;
    Level after;
};
// One spmingxi row (hong 0).
bool recordMovement(CAdoConn& conn, const Movement& m, QString* error);
}
