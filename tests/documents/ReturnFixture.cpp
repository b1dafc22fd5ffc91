#include "ReturnFixture.h"

#include <QtTest>

using namespace docfixture;

namespace returnfixture {

void seed()
{
    const Ids i = ids();
    QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=10, pifajia=8 WHERE spid=%1").arg(i.product)));
    putStock(i.product, i.warehouse, 5, 4);
    QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET yshou=1000, yshoud=800 WHERE dwid=%1").arg(i.customer)));
    QVERIFY(exec(QStringLiteral("UPDATE dian.ygyeji SET shu=50, jine=500 WHERE ygid=%1").arg(i.employee)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) VALUES (1, %1, 10, 10, 100)").arg(i.product)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsdian (userid, spid, did, shu, junjia, jine) VALUES (1, %1, %2, 10, 10, 100)")
                     .arg(i.product).arg(i.store)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, dwid, xiaoshou, tuihuo, jine, jine2, hong) "
                                "VALUES (1, %1, '销售单', 'XS-OLD', %2, %3, 10, 0, 100, 100, 0)")
                     .arg(i.product).arg(i.store).arg(i.customer)));
    QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡')"));
}

const doc::DocKind& salesReturn() { return *doc::kindByName(QStringLiteral("销售退货单")); }

void fill(doc::DocumentSession& s, const QStringList& quantities, const QString& paid)
{
    s.open();
    s.head().partner = QStringLiteral("客户甲");
    s.head().warehouse = QStringLiteral("分仓");
    for (int i = 0; i < quantities.size(); ++i) {
        QVERIFY(s.setProduct(i, ids().product));
        QVERIFY(s.editCell(0, i, QStringLiteral("jia"), QStringLiteral("8.5")));
        QVERIFY(s.editCell(0, i, QStringLiteral("shu"), quantities[i]));
    }
    if (!paid.isEmpty()) {
        s.m_bPaidTouched = true;
        s.head().paid = paid;
    }
}
}
