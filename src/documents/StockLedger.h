#pragma once
// Stock rows of a product: kucun (all warehouses) and ckkucun (one row per
// warehouse), with the movement ledger spmingxi. The warehouse rows keep
// adding up to the product row in quantity and value to the cent; each
// change reports the value it moved, which its movement row keeps so that a
// reversal can take back exactly that.
//
// A posting queues its changes in one Batch and applies them together: the
// product rows are locked in product order and read in one statement, the
// warehouse rows read in one, every change computed in the order queued,
// then each row written once by a relative update and the movement rows
// inserted in one statement. Every stock change in the program locks the
// product row first, so two postings of the same products queue instead of
// deadlocking, and what was read stays true until the commit.
// Call inside the posting's unit of work.
#include "data/AdoConn.h"
#include "data/StatementBatch.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace stock {

struct Level {
    double warehouse = 0;  // quantity in the warehouse after the change
    double total = 0;      // quantity over all warehouses after the change
};

// What one warehouse row went through.
struct Change {
    Level after;
    double value = 0;     // signed change of the warehouse row's value
    double quantity = 0;  // signed change of its quantity
    double cost = 0;      // unit cost the goods moved at (issue, transfer, a count's difference)
    double moved = 0;     // value the goods moved at, unsigned (a transfer: both legs alike)
    double average = 0;   // the product row's jia after the change
    double warehouseAverage = 0;  // the warehouse row's jia after the change
    double warehouseValue = 0;    // the warehouse row's value after the change
};

// What a count of `count` leaves a warehouse row that held `book` worth
// `bookValue`. A price typed for the count (`repriced`) values the whole
// count as today, round2(count × price). Otherwise nobody priced the goods
// anew and those still there keep their value: missing goods leave at the
// row's own average (bookValue ÷ book), goods found come in at `price`, the
// price the count offered. A count of 0 is worth 0.
struct Counted {
    double value = 0;    // the row's value after the count
    double average = 0;  // its jia after: the typed price, else its own
                         // average (a found good's price mixed in)
    double unit = 0;     // the price the difference moved at
};
Counted counted(double count, double price, double book, double bookValue, bool repriced);

struct Movement {
    QString number, kind, memo;
    qint64 spid = 0, ckid = 0;
    double in = 0, out = 0, price = 0, amount = 0;
    double value = 0;  // the stock value the movement changed (Change::value)
    Level after;
    QDateTime time;    // the posting's server time; the column default when invalid
    int hong = 0;      // 2: the counter row of a reversal
    // What apply() fills in from the change besides its levels and value:
    // nothing (the line's price and amount stand), or the value the goods
    // moved at as the amount, with the warehouse's average after the change
    // or the unit cost they moved at as the price.
    enum class Priced { AsLine, WarehouseAverage, AtCost };
    Priced priced = Priced::AsLine;
};

class Batch {
public:
    explicit Batch(CAdoConn& conn) : m_conn(conn) {}

    // Goods in (or out with a negative quantity and amount) at `amount`,
    // moving average: quantity and value change, the average becomes
    // value / quantity (0 and value 0 when the quantity reaches 0).
    int receive(qint64 spid, qint64 ckid, double qty, double amount);
    // Goods out of a warehouse at the average cost (back in with a negative
    // quantity). The cost is the warehouse row's jia, else the product row's,
    // else `dealPrice`. Each row keeps its jia; a jia of 0, and a warehouse
    // row that is created, take the cost. The warehouse row's value becomes
    // jia × its new quantity, to the cent, and the product row's value moves
    // by exactly that change, so both rows move at the same cost.
    int issue(qint64 spid, qint64 ckid, double qty, double dealPrice);
    // Goods moved between two warehouses at the sending warehouse's average
    // cost, as that row stands when the change is computed: the moved value is
    // round2(qty × value ÷ quantity), or the row's whole value when the goods
    // are all it holds, so that no warehouse keeps value without goods. The
    // sending row loses the quantity and the value, the receiving row (created
    // when missing) gains them; the product row is not changed. Returns the
    // sending change; the receiving one is the next (op + 1).
    int transfer(qint64 spid, qint64 from, qint64 to, double qty);
    // A warehouse row moved by exactly this quantity and value while the
    // product row keeps its quantity (a transfer's leg taken back). The
    // product's value follows what the warehouse rows' changes do not cancel.
    int shift(qint64 spid, qint64 ckid, double qty, double value);
    // The warehouse row (created when missing) set to `count` valued as
    // counted() values it against the row as read, its jia the average
    // counted() gives; the product row moves by the
    // same quantity and value (Change::quantity, Change::value) and keeps the
    // average of what it holds. What the warehouse held is read under the
    // product's lock, whatever a screen showed. A movement recorded for the
    // count takes its in or out from what it moved, and is left out when the
    // count changed neither quantity nor value.
    int setCount(qint64 spid, qint64 ckid, double count, double price, bool repriced);
    // A movement row for change `op`, with its levels and value filled in
    // by apply(); number and time by writeMovements().
    void record(int op, const Movement& m);

    // Locks and reads the rows of the queued changes' products and of `also`
    // with their warehouse rows, each product once. For stock checks before apply.
    bool read(const QList<qint64>& also, QString* error);
    // What a warehouse holds now (as read, before the queued changes).
    double warehouseQuantity(qint64 spid, qint64 ckid) const;

    // Computes and writes every queued change. With `writes`, the rows'
    // writes are queued there (the product rows are locked by then) to go
    // with the unit's next statements; the caller sends them.
    bool apply(QString* error, StatementBatch* writes = nullptr);
    const Change& change(int op) const { return m_ops[op].result; }
    // Inserts the recorded movement rows with the document's number and time.
    // With `with`, its queued writes are sent with the rows, and the
    // months' summary of them is queued there for the caller to send.
    bool writeMovements(const QString& number, const QDateTime& time, QString* error, StatementBatch* with = nullptr);
    // The movement rows as recorded (after apply).
    const QList<Movement>& movements() const { return m_moves; }

private:
    enum class Kind { Receive, Issue, SetCount, Transfer };
    struct Op {
        Kind kind = Kind::Receive;
        qint64 spid = 0, ckid = 0;
        double qty = 0, amount = 0, price = 0;
        bool productQuantity = true;  // false: the product's quantity stays (a transfer's leg)
        bool computed = false;        // a transfer's receiving leg, computed with its sending one
        bool repriced = false;        // a count at a typed price
        Change result;
    };
    struct Row {
        bool exists = false, touched = false;
        bool shifted = false;  // its value moved by warehouse-only changes
        double qty = 0, value = 0, price = 0;  // now (computed; price as read until changed)
        double readQty = 0, readValue = 0;     // as read
    };
    using Pair = QPair<qint64, qint64>;

    int queue(Kind kind, qint64 spid, qint64 ckid, double qty, double amount, double price);
    bool lockProducts(const QList<qint64>& spids, QString* error);
    void compute(int i);
    double moveWarehouse(Op& op, double qty, double amount);
    void computeIssue(Op& op);
    void writeWarehouses(StatementBatch& into);
    void writeProducts(StatementBatch& into);

    CAdoConn& m_conn;
    QList<Op> m_ops;
    QList<Movement> m_moves;
    QList<int> m_moveOps;
    QHash<qint64, Row> m_products;
    QHash<Pair, Row> m_warehouses;
    QSet<qint64> m_readProducts;
};

// One change on its own (a Batch of one), for tools and single movements.
bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Change* change, QString* error);
bool receive(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double amount, Level* after, QString* error);
bool issue(CAdoConn& conn, qint64 spid, qint64 ckid, double qty, double dealPrice, Change* change, QString* error);
bool transfer(CAdoConn& conn, qint64 spid, qint64 from, qint64 to, double qty, Change* sent, Change* received,
              QString* error);
bool setCount(CAdoConn& conn, qint64 spid, qint64 ckid, double count, double price, bool repriced, double* quantity,
              Change* change, QString* error);
// One spmingxi row (hong 0).
bool recordMovement(CAdoConn& conn, const Movement& m, QString* error);
}
