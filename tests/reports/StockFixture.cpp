#include "StockFixture.h"

#include "data/AdoConn.h"
#include "masterdata/Categories.h"

#include <QtTest>
#include <tuple>

namespace stockfixture {

namespace {
// The warehouse rows given and the product row that adds them up.
void putStock(qint64 spid, const QList<std::tuple<qint64, double, double>>& rows)
{
    double qty = 0, value = 0;
    for (const auto& [ckid, q, jia] : rows) {
        QVERIFY(docfixture::exec(
            QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4, %5)")
                .arg(spid).arg(ckid).arg(q).arg(jia).arg(q * jia)));
        qty += q;
        value += q * jia;
    }
    QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, %2, %3, %4)")
                                 .arg(spid).arg(qty).arg(qty ? value / qty : 0).arg(value)));
}
}

qint64 addProduct(const QString& name, qint64 category, std::optional<double> qty, qint64 ckid, double jia)
{
    CAdoConn c;
    const qint64 spid = c.Insert("dian.shangpin", {{"userid", 1}, {"spming", name}, {"bianma", name + "-BM"},
                                                   {"leiid", category}, {"danwei", QStringLiteral("件")}},
                                 "spid");
    if (qty)
        putStock(spid, {{ckid, *qty, jia}});
    return spid;
}

QString pathOf(qint64 leiid)
{
    CAdoConn c;
    const auto cat = categories::byId(c, leiid);
    return cat ? cat->quan : QString();
}

Ids seed()
{
    docfixture::seedStore();
    Ids i;
    i.wh1 = docfixture::ids().warehouse;
    i.wh2 = docfixture::ids().warehouse2;
    // Only this fixture's products.
    for (const char* t : {"kucun", "ckkucun", "shangpin"})
        if (!docfixture::exec(QStringLiteral("DELETE FROM dian.%1").arg(QString::fromLatin1(t))))
            return i;
    // The product column switches, in their fixed order, all on.
    for (const char* ming : {"商品编码", "货号", "辅助类别", "规格"})
        if (!docfixture::exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'shangpin', '%1', '1')")
                                  .arg(QString::fromUtf8(ming))))
            return i;
    CAdoConn c;
    i.clothes = categories::add(c, 0, QStringLiteral("衣"));
    i.underwear = categories::add(c, 0, QStringLiteral("内衣"));
    i.socks = categories::add(c, i.underwear, QStringLiteral("袜"));
    i.shirt = addProduct(QStringLiteral("衬衫"), i.clothes);
    putStock(i.shirt, {{i.wh1, 5, 10}, {i.wh2, 3, 10}});
    i.sock = addProduct(QStringLiteral("棉袜"), i.socks, 2.5, i.wh2, 4);
    i.hat = addProduct(QStringLiteral("帽子"), i.clothes);
    return i;
}

}
