/*
 * Writes the sales return's starting rows straight into the database and fills a return form
 * through the session's cell edits. seed() mostly updates rows, so the document fixture's store
 * must exist first, and fill() relies on the names and stock that result.
 */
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
    soldBefore(i.product, 10, 100);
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
        // 8.5 differs from both seeded prices, 10 and 8, so a price taken from the product would
        // show.
        QVERIFY(s.editCell(0, i, QStringLiteral("jia"), QStringLiteral("8.5")));
        QVERIFY(s.editCell(0, i, QStringLiteral("shu"), quantities[i]));
    }
    if (!paid.isEmpty()) {
        s.m_bPaidTouched = true;
        s.head().paid = paid;
    }
}
}
