#pragma once
// Stock rows of a product: kucun (all warehouses) and ckkucun (one row per
// warehouse), with the movement ledger spmingxi. Every change locks the
// product row first and the warehouse rows second, in warehouse order, so
// postings of the same products queue instead of deadlocking; the warehouse
// rows keep adding up to the product row in quantity and value to the cent.
// Each operation reports the value it moved, which its movement row keeps
// so that a reversal can take back exactly that.
// Call inside the posting's unit of work.
#include "data/AdoConn.h"

#include <QDateTime>
#include <QString>

namespace stock {

struct Level {
    double warehouse = 0;  // quantity in the warehouse after the change
    double total = 0;      // quantity over all warehouses after the change
};

// What one warehouse row went through.
struct Change {
    Level after;
    double value = 0;  // signed change of the warehouse row's value
};

// Goods in (or out with a negative quantity and amount) at `amount`, moving
// average: quantity and value change, the average becomes value / quantity
// (0 and value 0 when the quantity reaches 0). Missing rows are created.
bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Change* change, QString* error);
// Backwards-compatible form without the value.
bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Level* after, QString* error);

// Goods moved between two warehouses of the product at `amount`: the
// sending row falls, the receiving row rises, the product row keeps its
// quantity (its value follows the two rows, which only rounding can change).
bool transfer(CAdoConn& conn, qint64 spid, qint64 from, qint64 to, double qty, double amount, Change* sent,
              Change* received, QString* error);

// The warehouse row set to a counted quantity valued at count × price; the
// product row moves by the same quantity and value. *quantity gets the
// difference that was booked.
bool setCount(CAdoConn& conn, qint64 spid, qint64 ckid, double count, double price, double* quantity, Change* change,
              QString* error);

struct Movement {
    QString number, kind, memo;
    qint64 spid = 0, ckid = 0;
    double in = 0, out = 0, price = 0, amount = 0;
    double value = 0;  // the stock value the movement changed (Change::value)
    Level after;
    QDateTime time;    // the posting's server time; the column default when invalid
};
// One spmingxi row (hong 0).
bool recordMovement(CAdoConn& conn, const Movement& m, QString* error);
}
