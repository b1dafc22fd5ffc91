#pragma once
// The sales report tests' store: the stock fixture's products, categories
// and warehouses, the document fixture's 总店, 客户甲 and 张三, and besides
// them 分店, the customer 客户乙, the handler 李四 and the sale methods 现金
// and 刷卡. Sales lines are written as the postings write them, one row each.
#include "StockFixture.h"

namespace salesfixture {

struct Ids : stockfixture::Ids {
    qint64 store1 = 0, store2 = 0;        // 总店, 分店
    qint64 customer1 = 0, customer2 = 0;  // 客户甲, 客户乙
    qint64 handler1 = 0, handler2 = 0;    // 张三, 李四
    qint64 cash = 0, card = 0;            // 现金, 刷卡
};
Ids seed();

struct Line {
    QString kind, number;
    qint64 spid = 0, dwid = 0, did = 0, ygid = 0, fsid = 0, ckid = 0;
    double sold = 0, returned = 0, amount = 0, cash = 0;
    int hong = 0;
    QString time;  // "yyyy-MM-dd hh:mm:ss"
};
void addLine(const Line& l);

// The lines below, in this order (xsmxid):
//   1-3 XS-1  销售单     衬衫, 棉袜, 帽子  客户甲 总店 张三 现金 总仓  sold 1, 2, 1  amount 100 each  cash 300 each   2024-05-02 10:00
//   4-6 LS-1  零售单     衬衫, 棉袜, 帽子  (row 0) 分店 李四 刷卡 分仓  sold 1 each     amount = cash = 10, 20, 30      2024-05-03 23:30
//   7   XT-1  销售退货单 衬衫              客户甲 总店 张三 现金 总仓  returned 2     amount 100, cash 100             2024-05-04 08:00
//   8   XS-2  销售单     衬衫              客户乙 总店 张三 现金 总仓  sold 5         amount = cash = 500, reversed    2024-06-01 09:00
//   9   LT-1  零售退货单 棉袜              (row 0) 分店 李四 刷卡 分仓  returned 1     amount = cash = 20               2024-06-02 09:00
void addLines(const Ids& ids);

// A cost row of a sold line as the postings write it (maolilv from the amounts).
struct Cost {
    QString kind, number;
    qint64 spid = 0, did = 0, ygid = 0;
    double amount = 0, cost = 0;
    int hong = 0;
    QString time;
};
void addCost(const Cost& c);
// A partner of `kind` ("客户" or "往来单位") named `name`; its id.
qint64 addPartner(const QString& name, const QString& kind, const QString& contact = QString());

}
