#pragma once
// The sales totals tests' store: the sales fixture's products, categories
// ("衣" and "内衣/袜"), stores 总店 and 分店 and employees, with statistics:
//   spxs      衬衫 8 at 10 = 80; 棉袜 2.5 at 4 = 10; 帽子 none
//   spxsdian  总店: 衬衫 5/50;  分店: 衬衫 3/30, 棉袜 2.5/10
//   ygyeji    张三 (no store) 50/500; 李四 总店 7/70.5; 王五 分店 3.5/29.5
//   spxsfenxi 衬衫 2024: 1月 1/10, 12月 2/20; 衬衫 2025: 3月 3/30;
//             棉袜 2025: 3月 2.5/10, 12月 1/4.25
#include "SalesFixture.h"

#include <tuple>

namespace totalsfixture {

struct Ids : salesfixture::Ids {
    qint64 wang = 0;  // 王五 of 分店
};

Ids seed();
// A product's statistics over all stores and, when `did` is given, in that store.
void addSales(qint64 spid, double qty, double amount, qint64 did = 0);
void addStoreSales(qint64 spid, qint64 did, double qty, double amount);
// An employee of store `did` with a performance row (none when qty < 0).
qint64 addEmployee(const QString& number, const QString& name, qint64 did, double qty, double amount);
// A year's row of a product with the figures of the months given (and the year's).
void addYear(qint64 spid, int year, const QList<std::tuple<int, double, double>>& months);

}
