#pragma once
// The sales statistics that the sales reports read, kept per line by every
// posting that sells goods or takes sold goods back: the detail row
// (spxsmingxi), the cost and margin row (spxschengben), the running totals
// per product (spxs) and per product and store (spxsdian), the year row
// of the product (spxsfenxi, one row per account, product and year) and the
// totals by customer (dwxiaoshou, CustomerSales.h).
//
// Every call runs on the caller's connection inside the posting's unit. The
// totals change by one relative update each (an insert that adds to the row
// when it exists), so two computers recording the same product at once both
// count. The period is the time the caller passes: the posting's server time,
// or a kept sale's own time when it is settled. Each detail row keeps the
// amount change its line made to each total (a sale that brings a total's
// quantity to 0 clears its amount), which the reversal takes back.
#include "data/AdoConn.h"
#include "data/StatementBatch.h"

#include <QDateTime>
#include <QString>

namespace salesstats {

inline const QString kNoPurchasePrice = QStringLiteral("置疑:系统没有找到该商品的有效进价!");

// One line as the statistics see it. Quantities and amounts are the line's
// own (above 0 for a stock-moving line); the return's signs are applied here.
struct Entry {
    QString kind;    // lei
    QString number;  // bianhao
    QDateTime time;  // shijian of the rows; year and month of the year row
    qint64 spid = 0, did = 0, ygid = 0, ckid = 0, dwid = 0, hyid = 0, fsid = 0;
    double quantity = 0;
    double price = 0;     // unit deal price
    double amount = 0;    // line amount
    double received = 0;  // jine2 of the detail row
    QString memo;         // beizhu of the detail row
};

// The unit purchase cost of a sold product: the newest posted purchase
// receipt line's price (also 0), else the opening-stock price, else (when
// that is 0) `average`, the product's jia as the line's stock change left
// it, else the product's deal price, which marks the cost as doubtful.
struct Cost {
    double unit = 0;
    bool fromDealPrice = false;
};
bool purchaseCost(CAdoConn& conn, qint64 spid, double average, Cost* cost, QString* error);

// The statistics of a posting's lines, gathered in line order and written
// in a few statements whatever the number of lines: the costs of the sold
// products read at once, the totals read at once and each total row written
// once with what all its lines add, the year rows, cost rows and detail rows
// in one multi-row statement each. What the rows hold is what recording the
// lines one by one leaves (a sale that brings a total's quantity to 0 still
// clears its amount at that line), so the reversal takes back the same.
class Recorder {
public:
    explicit Recorder(CAdoConn& conn) : m_conn(conn) {}
    // A sold line: detail, cost and margin (with `average` as for
    // purchaseCost), both totals, and the year row of the entry's year and month.
    void sold(const Entry& e, double average) { m_lines.append({e, average, true}); }
    // A line of goods taken back: detail with the quantity as returned, and
    // both totals lowered. No cost row, no year row.
    void returned(const Entry& e) { m_lines.append({e, 0, false}); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Writes what was gathered and forgets it: reads the totals and costs,
    // then writes the rows, or with `writes` queues them there to go with
    // the unit's other writes (the caller sends them).
    bool write(QString* error, StatementBatch* writes = nullptr);

private:
    struct Gathered {
        Entry e;
        double average;
        bool sold;
    };
    CAdoConn& m_conn;
    QList<Gathered> m_lines;
};

// One line recorded on its own.
bool recordSold(CAdoConn& conn, const Entry& e, double average, QString* error);
bool recordReturned(CAdoConn& conn, const Entry& e, QString* error);

// The statistics of a posted document taken back exactly as its posting
// changed them, from its detail rows (kind, number, hong 0): each total loses
// the quantity the row sold less what it took back and the amount change the
// row keeps for that total, its average recomputed (0 at quantity 0); the
// year row of `period` (the posting's time) loses the sold quantity and
// amount in its year and month totals, and a year without a row is skipped;
// the detail and cost rows get hong 1.
bool takeBack(CAdoConn& conn, const QString& kind, const QString& number, const QDateTime& period, QString* error);

// The year row's month columns: quantity and amount of month 1 to 12.
QString monthQuantityColumn(int month);
QString monthAmountColumn(int month);
}
