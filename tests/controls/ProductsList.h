#pragma once
// The list of the list-frame tests: 25 products 商品00..商品24 priced i.50,
// ten a page, by name descending, their prices summed in the totals row.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QtTest>

namespace productslist {
inline ListSpec spec()
{
    ListSpec s;
    s.title = QStringLiteral("测试列表");
    s.query.columns = QStringLiteral("a.spid, a.spming, a.linshou");
    s.query.from = QStringLiteral("dian.shangpin a");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.spming DESC");
    s.query.key = QStringLiteral("a.spid");
    s.columns = {{QStringLiteral("spid"), QString(), 0},
                 {QStringLiteral("spming"), QStringLiteral("名称"), 120, ListColumn::Text, QStringLiteral("a.spming")},
                 {QStringLiteral("linshou"), QStringLiteral("金额"), 80, ListColumn::Money, QStringLiteral("a.linshou"), true}};
    s.searchFields = {QStringLiteral("a.spming")};
    s.searchBox = true;
    s.pageSize = 10;
    s.totalsRow = true;
    s.exportFolderName = QStringLiteral("导出测试");
    return s;
}

inline void seed()
{
    CAdoConn conn;
    for (int i = 0; i < 25; ++i)
        QVERIFY(conn.Insert("dian.shangpin", {{"userid", 1}, {"spming", QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'))},
                                              {"linshou", QStringLiteral("%1.50").arg(i)}}, "spid") > 0);
}

// The store's products, and three of another account's, which no list of
// the store counts.
inline void seedWithOtherAccount()
{
    seed();
    CAdoConn conn;
    for (int i = 0; i < 3; ++i)
        QVERIFY(conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.shangpin (userid, spming, linshou) VALUES (:userid + 1, '商品9%1', 1000)").arg(i))));
}
}
