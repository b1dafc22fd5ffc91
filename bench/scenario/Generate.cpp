// A generated scenario of purchase receipts over a small store.
#include "Scenario.h"
#include "data/Money.h"
#include "documents/DocKind.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace scenario {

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
        const QString name = QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
        products << QJsonObject{{"name", name}, {"code", QStringLiteral("SP%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {"category", i <= 10 ? QStringLiteral("饮料/碳酸") : QStringLiteral("食品/饼干")},
                                {"unit", QStringLiteral("个")}, {"price", QString::number(5 + i)}};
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
        const int lines = 1 + rnd.bounded(10);
        double payable = 0;
        for (int j = 0; j < lines; ++j) {
            LineSpec l;
            l.product = QStringLiteral("商品%1").arg(1 + rnd.bounded(productCount), 2, 10, QLatin1Char('0'));
            l.quantity = QString::number(1 + rnd.bounded(50));
            if (rnd.bounded(2)) {
                l.price = money::fmt(money::round2(0.5 + rnd.bounded(2000) / 100.0));
                payable += money::round2(money::parse(l.quantity) * money::parse(l.price));
            } else {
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
}
