/*
 * Prepares the store for sale tests, fills a sale form from it and can post that sale in one call.
 * seed() runs first, on the document fixture's rows; post() then builds a session, passes it to
 * fill() and confirms it. The database carries the state between these calls, as each post() uses
 * a session of its own.
 */
#include "SaleFixture.h"
#include "documents/kinds/SalesDocument.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

using namespace docfixture;

namespace salefixture {

void seed()
{
    const QString sp = QString::number(ids().product);
    QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=20, pifajia=15 WHERE spid=%1").arg(sp)));
    putStock(ids().product, ids().warehouse, 5, 4);
    // The last purchase price, 6, differs from the stock's cost, 4, so a test can tell which one a
    // figure came from.
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, jia, jine, guozang) "
                                "VALUES (1, 'JH-1', '进货单', %1, 1, 6, 6, '过')").arg(sp)));
    QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, lei, jine, jine2, hong) VALUES (1, 'JH-1', '进货单', 6, 6, 0)"));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.spxs (userid, spid, shu, junjia, jine) VALUES (1, %1, 5, 10, 50)").arg(sp)));
    QVERIFY(exec("INSERT INTO dian.bianhao (userid, lei, bianhao) VALUES (1, '销售单', 1)"));
    QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡')"));
}

const doc::DocKind& sale() { return *doc::kindByName(QStringLiteral("销售单")); }

QString sp() { return QString::number(ids().product); }

void fill(doc::DocumentSession& s, const QStringList& quantities)
{
    s.open();
    s.head().partner = QStringLiteral("客户甲");
    s.head().warehouse = QStringLiteral("总仓");
    for (int i = 0; i < quantities.size(); ++i) {
        QVERIFY(s.setProduct(i, ids().product));
        QVERIFY(s.editCell(0, i, QStringLiteral("shu"), quantities[i]));
    }
}

QString post(const QStringList& quantities, QString* message)
{
    ScriptedPrompter p;
    doc::SalesDocument b;
    doc::DocumentSession s(sale(), b);
    fill(s, quantities);
    const QString number = s.head().number;
    if (!s.OnConfirm()) {
        if (message)
            *message = p.last();
        return QString();
    }
    // Read from the journal because the form has moved on to the next document once the sale is
    // posted; the highest lsid is the newest row.
    return text(QStringLiteral("SELECT bianhao FROM dian.liushui WHERE userid=1 AND lei='销售单' ORDER BY lsid DESC LIMIT 1"));
}
}
