#pragma once
// The stock report tests' store: the document fixture's account with its two
// warehouses, and instead of its products three of their own in the
// categories "衣" and "内衣/袜":
//   衬衫 (衣): 5 at 10 in 总仓, 3 at 10 in 分仓 (8, 80 over both);
//   棉袜 (内衣/袜): 2.5 at 4 in 分仓 only (no row in 总仓);
//   帽子 (衣): no stock row at all, so no stock report lists it.
#include "../documents/DocFixture.h"
#include "controls/ListPager.h"
#include "data/AdoConn.h"

#include <optional>

namespace stockfixture {

struct Ids {
    qint64 clothes = 0, underwear = 0, socks = 0;  // categories 衣, 内衣, 内衣/袜
    qint64 shirt = 0, sock = 0, hat = 0;
    qint64 wh1 = 0, wh2 = 0;                       // 总仓, 分仓
};

// Seeds the store afresh (signed in as administrator) and returns its ids.
Ids seed();
// A product of `category` named `name`, with a stock row when `qty` is given
// (all of it in warehouse `ckid` at `jia`); returns its id.
qint64 addProduct(const QString& name, qint64 category, std::optional<double> qty = {}, qint64 ckid = 0,
                  double jia = 1);
// The account's stock alarm thresholds stored, "," between them.
QString thresholdsStored();
// The stored name path of a category.
QString pathOf(qint64 leiid);

// Movement rows in this order (spmxid), each document with its journal row:
//   JH-1   进货单 衬衫 总仓 in 2.5 at 10 (stored amount 24.99)  2024-05-02
//   JH-2   进货单 衬衫 总仓 in 4 at 10, reversed                 2024-05-10
//   JH-2   its counter row, out 4, reversed                       2024-05-11
//   XS-1   销售单 衬衫 分仓 out 1 at 10                           2024-06-01
//   JH-3   进货单 棉袜 分仓 in 1 at 4                             2024-05-20
//   DB-1   调拨单 棉袜 总仓 in 9, state 2 (never listed)          2024-06-04
//   Q'%_1  报溢单 棉袜 分仓 in 0.5 at 4                           2024-07-01
void addMovements(const Ids& ids);
// A movement of `spid` in warehouse `ckid` (journal row included when `journal`).
void addMovement(const QString& number, const QString& kind, qint64 spid, qint64 ckid, double in, double out,
                 double jia, int hong, const QString& time, bool journal = true, double storedAmount = -1);

// A movement row with the stock levels it left (warehouse and all), without a journal row.
struct Move {
    QString kind;
    qint64 spid = 0, ckid = 0;
    double in = 0, out = 0;
    double kucun = 0, kucun1 = 0;  // after the row: in its warehouse, in all
    int hong = 0;
    QString time;
};
void addMove(const Move& m);

// A report's list paged as its screen pages it: its spec with a filter and a search.
struct ReportList {
    CAdoConn conn;
    ListPager pager{conn};
    explicit ReportList(const ListSpec& spec, const ListFilter& filter = {}, const QString& search = {});
    // One field of every row on the page, and of one row, as text.
    QStringList column(const char* field) const;
    QString value(int row, const char* field) const;
};

}
