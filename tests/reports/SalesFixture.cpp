/*
 * Writes sales, cost and partner rows straight into the tables, so reports can be tested against
 * known figures without posting documents. seed() comes first, since the lines refer to the ids it
 * returns; addLines() then lays down a fixed set over May and June 2024 through addLine().
 */
#include "SalesFixture.h"

#include "data/AdoConn.h"
#include "documents/CustomerSales.h"

#include <QtTest>

namespace salesfixture {

Ids seed()
{
    Ids i;
    // Fills only the inherited stock part of the ids; the sales ids follow one by one.
    static_cast<stockfixture::Ids&>(i) = stockfixture::seed();
    const docfixture::Ids d = docfixture::ids();
    i.store1 = d.store;
    i.customer1 = d.customer;
    i.handler1 = d.employee;
    CAdoConn c;
    i.store2 = c.Insert("dian.dian", {{"userid", 1}, {"ming", QStringLiteral("分店")}}, "did");
    i.customer2 = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", QStringLiteral("客户乙")}, {"lei", QStringLiteral("客户")}}, "dwid");
    i.handler2 = c.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "002"}, {"ming", QStringLiteral("李四")}}, "ygid");
    i.cash = c.Insert("dian.spxsfangshi", {{"userid", 1}, {"fangshi", QStringLiteral("现金")}}, "fsid");
    i.card = c.Insert("dian.spxsfangshi", {{"userid", 1}, {"fangshi", QStringLiteral("刷卡")}}, "fsid");
    return i;
}

void addLine(const Line& l)
{
    CAdoConn c;
    QVERIFY2(c.Insert("dian.spxsmingxi",
                      {{"userid", 1}, {"lei", l.kind}, {"bianhao", l.number}, {"spid", l.spid}, {"dwid", l.dwid},
                       {"did", l.did}, {"ygid1", l.ygid}, {"fsid", l.fsid}, {"ckid", l.ckid}, {"xiaoshou", l.sold},
                       {"tuihuo", l.returned}, {"jine", l.amount}, {"jine2", l.cash}, {"hong", l.hong},
                       {"shijian", l.time}, {"beizhu", QString()}},
                      "xsmxid"),
             qPrintable(c.lastError()));
    // Written beside the statistics: the totals by customer made from the lines.
    QString error;
    // Rebuilt after each line, so the customer totals agree with the lines whenever a test reads
    // them.
    QVERIFY2(customersales::rebuild(c, &error), qPrintable(error));
}

void addLines(const Ids& i)
{
    const QString xs = QStringLiteral("销售单"), ls = QStringLiteral("零售单");
    const QList<qint64> three{i.shirt, i.sock, i.hat};
    const double sold[] = {1, 2, 1};
    // Each XS-1 line has its own amount of 100 but repeats 300, the sum of the three, as jine2;
    // adding up jine2 would give 900.
    for (int n = 0; n < 3; ++n)
        addLine({xs, "XS-1", three[n], i.customer1, i.store1, i.handler1, i.cash, i.wh1, sold[n], 0, 100, 300, 0,
                 "2024-05-02 10:00:00"});
    // Retail lines have no customer, hence 0. At 23:30, a period ending on 3 May must reach to the
    // end of that day to include them.
    for (int n = 0; n < 3; ++n)
        addLine({ls, "LS-1", three[n], 0, i.store2, i.handler2, i.card, i.wh2, 1, 0, 10.0 * (n + 1), 10.0 * (n + 1), 0,
                 "2024-05-03 23:30:00"});
    addLine({QStringLiteral("销售退货单"), "XT-1", i.shirt, i.customer1, i.store1, i.handler1, i.cash, i.wh1, 0, 2, 100,
             100, 0, "2024-05-04 08:00:00"});
    // The one line with hong set, in June and for the second customer.
    addLine({xs, "XS-2", i.shirt, i.customer2, i.store1, i.handler1, i.cash, i.wh1, 5, 0, 500, 500, 1,
             "2024-06-01 09:00:00"});
    addLine({QStringLiteral("零售退货单"), "LT-1", i.sock, 0, i.store2, i.handler2, i.card, i.wh2, 0, 1, 20, 20, 0,
             "2024-06-02 09:00:00"});
}

void addCost(const Cost& c)
{
    CAdoConn conn;
    // An amount of 100 at cost 60 gives a profit of 40 and a margin of 40 percent; a zero amount
    // gets margin 0 instead of a division by zero.
    const double profit = c.amount - c.cost;
    QVERIFY2(conn.Insert("dian.spxschengben",
                         {{"userid", 1}, {"lei", c.kind}, {"bianhao", c.number}, {"spid", c.spid}, {"did", c.did},
                          {"ygid", c.ygid}, {"jine", c.amount}, {"jinjia", c.cost}, {"maoli", profit},
                          {"maolilv", c.amount != 0 ? profit / c.amount * 100 : 0.0}, {"hong", c.hong},
                          {"shijian", c.time}, {"beizhu", QString()}},
                         "xscbid"),
             qPrintable(conn.lastError()));
}

qint64 addPartner(const QString& name, const QString& kind, const QString& contact)
{
    CAdoConn c;
    const qint64 id = c.Insert("dian.danwei", {{"userid", 1}, {"danwei", name}, {"lei", kind}, {"lianxiren", contact}}, "dwid");
    // QVERIFY2 returns without a value, so it sits in a lambda. A failed insert is recorded there,
    // and the id is still returned.
    [&] { QVERIFY2(id > 0, qPrintable(c.lastError())); }();
    return id;
}

}
