// Generated scenarios: purchase receipts over a small store; counter sales
// at a store of their own.
#include "Scenario.h"
#include "data/Money.h"
#include "documents/DocKind.h"
#include "documents/retail/RetailTexts.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace scenario {

// Builds scenarios in memory from a seed: master data with fixed contents, then random documents
// that refer to it by name. The same count and seed give the same scenario, since every random
// choice comes from one generator in a fixed order; adding, removing or moving a draw changes all
// that follows it. The names used in documents must match the master lists exactly. Both functions
// set "openBooks", so loadMaster opens the books once the opening stock is in.
Scenario generate(int documents, quint32 seed)
{
    QRandomGenerator rnd(seed);
    Scenario s;
    const QStringList warehouses{QStringLiteral("总仓"), QStringLiteral("分仓")};
    const QStringList suppliers{QStringLiteral("供货商甲"), QStringLiteral("供货商乙"), QStringLiteral("供货商丙")};
    const QStringList staff{QStringLiteral("张三"), QStringLiteral("李四")};
    QJsonArray products, opening;
    const int productCount = 20;
    for (int i = 1; i <= productCount; ++i) {
        // Padded to two digits, so 1 gives 商品01; the receipt lines below build the name in the
        // same way and must stay in step.
        const QString name = QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
        products << QJsonObject{{"name", name}, {"code", QStringLiteral("SP%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {"category", i <= 10 ? QStringLiteral("饮料/碳酸") : QStringLiteral("食品/饼干")},
                                {"unit", QStringLiteral("个")}, {"price", QString::number(5 + i)}};
        // Only even products get opening stock, alternating between the warehouses: i = 2 gives 2
        // % 4 / 2 = 1, the second, and i = 4 gives 0, the first. Prices run from 2.5 for product 2
        // to 7 for product 20.
        if (i % 2 == 0)
            opening << QJsonObject{{"product", name}, {"warehouse", warehouses[i % 4 / 2]}, {"quantity", QString::number(i)},
                                   {"price", QString::number(2 + i * 0.25)}};
    }
    s.master = QJsonObject{{"warehouses", QJsonArray::fromStringList(warehouses)},
                           {"suppliers", QJsonArray::fromStringList(suppliers)},
                           {"customers", QJsonArray{QStringLiteral("客户甲")}},
                           {"employees", QJsonArray::fromStringList(staff)},
                           {"members", QJsonArray{QJsonObject{{"number", "H0001"}, {"name", QStringLiteral("会员甲")}}}},
                           {"products", products},
                           {"opening", opening},
                           {"openBooks", true}};
    for (int n = 0; n < documents; ++n) {
        DocSpec d;
        d.kind = doc::purchaseReceipt().name;
        d.header[QStringLiteral("partner")] = suppliers[rnd.bounded(suppliers.size())];
        d.header[QStringLiteral("warehouse")] = warehouses[rnd.bounded(warehouses.size())];
        d.header[QStringLiteral("handler")] = staff[rnd.bounded(staff.size())];
        // One to ten lines. The product is drawn afresh for each, so a receipt may hold the same
        // product more than once.
        const int lines = 1 + rnd.bounded(10);
        // Sum of the line amounts, kept only to draw a paid sum below it. The share drawn is 0 to
        // 99 percent: a payable of 200 and a draw of 25 give 50.
        double payable = 0;
        for (int j = 0; j < lines; ++j) {
            LineSpec l;
            l.product = QStringLiteral("商品%1").arg(1 + rnd.bounded(productCount), 2, 10, QLatin1Char('0'));
            l.quantity = QString::number(1 + rnd.bounded(50));
            if (rnd.bounded(2)) {
                // A price from 0.50 to 20.49. The payable is taken from the formatted texts, not
                // from the raw draw, so it rests on the figures the document will hold.
                l.price = money::fmt(money::round2(0.5 + rnd.bounded(2000) / 100.0));
                payable += money::round2(money::parse(l.quantity) * money::parse(l.price));
            } else {
                // The other lines give an amount from 1.00 to 500.99 and leave the price empty, so
                // both ways of entering a line occur.
                l.amount = money::fmt(money::round2(1 + rnd.bounded(50000) / 100.0));
                payable += money::parse(l.amount);
            }
            d.lines << l;
        }
        // A third pays in full (paid follows the payable), the rest part of it.
        if (rnd.bounded(3) != 0)
            d.header[QStringLiteral("paid")] = money::fmt(money::round2(payable * rnd.bounded(100) / 100.0));
        s.documents << d;
    }
    return s;
}

// Uses names, product codes and member numbers that differ from those of generate, so loading both
// into one account does not make loadMaster take one's products or members for the other's.
Scenario generateCounterSales(int sales, quint32 seed)
{
    QRandomGenerator rnd(seed);
    Scenario s;
    const QString store = QStringLiteral("二店"), warehouse = QStringLiteral("二店仓");
    const QStringList cashiers{QStringLiteral("收银员甲"), QStringLiteral("收银员乙")};
    QJsonArray products, opening, members;
    const int productCount = 20, memberCount = 10;
    // Shared by the products, the opening stock and the sale lines, so the three cannot drift
    // apart.
    const auto product = [](int i) { return QStringLiteral("二店商品%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 1; i <= productCount; ++i) {
        products << QJsonObject{{"name", product(i)}, {"code", QStringLiteral("ED%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {"category", i <= 10 ? QStringLiteral("日用/杂货") : QStringLiteral("食品/零食")},
                                {"unit", QStringLiteral("个")}, {"price", QString::number(3 + i)}};
        // Stock for a long run of sales (a sale takes at most 15).
        opening << QJsonObject{{"product", product(i)}, {"warehouse", warehouse}, {"quantity", "1000000"},
                               {"price", QString::number(1 + i * 0.5)}};
    }
    // Numbers H2001 to H2010; the sales below rebuild them with the same padding to three digits.
    for (int i = 1; i <= memberCount; ++i)
        members << QJsonObject{{"number", QStringLiteral("H2%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {"name", QStringLiteral("二店会员%1").arg(i, 2, 10, QLatin1Char('0'))}};
    s.master = QJsonObject{{"payMethods", QJsonArray{QStringLiteral("现金付款")}},
                           {"warehouses", QJsonArray{warehouse}},
                           {"stores", QJsonArray{store}},
                           {"employees", QJsonArray::fromStringList(cashiers)},
                           {"members", members},
                           {"products", products},
                           {"opening", opening},
                           {"openBooks", true}};
    // A sale sets no paid sum and no prices: its lines hold just product and quantity.
    for (int n = 0; n < sales; ++n) {
        DocSpec d;
        d.kind = retail::msg::kTitle;
        d.header[QStringLiteral("store")] = store;
        d.header[QStringLiteral("warehouse")] = warehouse;
        d.header[QStringLiteral("handler")] = cashiers[rnd.bounded(cashiers.size())];
        // The first posts at once, and sets the account so for the rest.
        if (n == 0)
            d.header[QStringLiteral("directPost")] = QStringLiteral("true");
        // About a third of the sales name a member. The second draw happens only for those, so
        // changing this condition shifts the random sequence of the later lines and sales.
        if (rnd.bounded(3) == 0)
            d.header[QStringLiteral("member")] = QStringLiteral("H2%1").arg(1 + rnd.bounded(memberCount), 3, 10, QLatin1Char('0'));
        // Each product once a sale.
        const int lines = 1 + rnd.bounded(5), first = rnd.bounded(productCount);
        // Steps of 7 through 20 products cannot meet again within five lines, as 7 and 20 share no
        // factor. With first = 15 the lines take products 16, 3, 10, 17 and 4. A changed
        // productCount must keep that property.
        for (int j = 0; j < lines; ++j) {
            LineSpec l;
            l.product = product(1 + (first + j * 7) % productCount);
            // One to three pieces on at most five lines, which gives the limit of 15 a sale that
            // the opening stock counts on.
            l.quantity = QString::number(1 + rnd.bounded(3));
            d.lines << l;
        }
        s.documents << d;
    }
    return s;
}
}
