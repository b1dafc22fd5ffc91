/*
 * Writes statistics rows directly into their tables, without deriving them from sales lines.
 * Nothing here compares a product's total with its store or year rows, so callers must pass
 * figures that agree. The seed takes over the sales fixture's store, empties the statistics tables
 * and refills them through the same helpers a test can call for further rows.
 */
#include "SalesTotalsFixture.h"

#include "data/AdoConn.h"
#include "reports/MonthlySales.h"

#include <QtTest>

namespace totalsfixture {

void addStoreSales(qint64 spid, qint64 did, double qty, double amount)
{
    CAdoConn c;
    QVERIFY(c.Insert("dian.spxsdian", {{"userid", 1}, {"spid", spid}, {"did", did}, {"shu", qty},
                                       {"junjia", qty ? amount / qty : 0}, {"jine", amount}},
                     "xsdid") > 0);
}

void addSales(qint64 spid, double qty, double amount, qint64 did)
{
    CAdoConn c;
    QVERIFY(c.Insert("dian.spxs", {{"userid", 1}, {"spid", spid}, {"shu", qty}, {"junjia", qty ? amount / qty : 0},
                                   {"jine", amount}},
                     "xsid") > 0);
    // With did 0 no store row is written. The seed uses that to split the shirt itself: 5 + 3 = 8
    // pieces, 50 + 30 = 80.
    if (did)
        addStoreSales(spid, did, qty, amount);
}

qint64 addEmployee(const QString& number, const QString& name, qint64 did, double qty, double amount)
{
    CAdoConn c;
    const qint64 ygid = c.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", number}, {"ming", name}, {"did", did},
                                                   {"jibie", QStringLiteral("一般用户")}},
                                 "ygid");
    // A quantity of 0 still writes a performance row; only a negative one leaves the employee
    // without.
    if (qty >= 0)
        c.Insert("dian.ygyeji", {{"userid", 1}, {"ygid", ygid}, {"shu", qty}, {"jine", amount}}, "ygyjid");
    return ygid;
}

void addYear(qint64 spid, int year, const QList<std::tuple<int, double, double>>& months)
{
    QVariantMap row{{"userid", 1}, {"spid", spid}, {"nian", year}};
    double qty = 0, amount = 0;
    for (const auto& [m, q, a] : months) {
        row.insert(monthlysales::quantityField(m), q);
        row.insert(monthlysales::amountField(m), a);
        // A month given twice would replace its own columns in the row but count twice in the
        // year's totals, so list each month once.
        qty += q;
        amount += a;
    }
    row.insert("nshu", qty);
    row.insert("njine", amount);
    CAdoConn c;
    QVERIFY(c.Insert("dian.spxsfenxi", row, "xsfxid") > 0);
}

Ids seed()
{
    Ids i;
    // Fills the inherited ids only; wang stays 0 until the employee is added below.
    static_cast<salesfixture::Ids&>(i) = salesfixture::seed();
    for (const char* t : {"spxs", "spxsdian", "spxsfenxi", "ygyeji"})
        if (!docfixture::exec(QStringLiteral("DELETE FROM dian.%1").arg(QString::fromLatin1(t))))
            return i;
    if (!docfixture::exec(QStringLiteral("UPDATE dian.yuangong SET did=%1 WHERE ygid=%2").arg(i.store1).arg(i.handler2)))
        return i;
    CAdoConn c;
    c.Insert("dian.ygyeji", {{"userid", 1}, {"ygid", i.handler1}, {"shu", 50}, {"jine", 500}}, "ygyjid");
    c.Insert("dian.ygyeji", {{"userid", 1}, {"ygid", i.handler2}, {"shu", 7}, {"jine", 70.5}}, "ygyjid");
    i.wang = addEmployee("003", QStringLiteral("王五"), i.store2, 3.5, 29.5);

    addSales(i.shirt, 8, 80);
    addStoreSales(i.shirt, i.store1, 5, 50);
    addStoreSales(i.shirt, i.store2, 3, 30);
    addSales(i.sock, 2.5, 10, i.store2);

    addYear(i.shirt, 2024, {{1, 1, 10}, {12, 2, 20}});
    addYear(i.shirt, 2025, {{3, 3, 30}});
    addYear(i.sock, 2025, {{3, 2.5, 10}, {12, 1, 4.25}});
    return i;
}

}
