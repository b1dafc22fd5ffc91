/*
 * Puts stock, earlier sales and one purchase into the tables, then fills an exchange form through
 * the session's own editing calls. The seeding builds on the ids of the base store and does not
 * create that store itself.
 */
#include "ExchangeFixture.h"

#include <QtTest>

using namespace docfixture;

namespace exchangefixture {

void seed()
{
    const Ids i = ids();
    putStock(i.product, i.warehouse, 10, 5);
    putStock(i.product2, i.warehouse, 3, 8);
    soldBefore(i.product, 4, 40);
    // The line agrees with itself and with the ledger row below: 3 at 8 makes 24.
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, spid, shu, jia, jine, guozang) "
                                "VALUES (1, 'JH-1', '进货单', %1, 3, 8, 24, '过')").arg(i.product2)));
    QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, lei, jine, jine2, hong) VALUES (1, 'JH-1', '进货单', 24, 24, 0)"));
}

QString p1() { return QString::number(ids().product); }
QString p2() { return QString::number(ids().product2); }

const doc::DocKind& exchange() { return *doc::kindByName(QStringLiteral("销售换货单")); }

void fill(doc::DocumentSession& s, const QStringList& back, const QStringList& out, const QString& agreed)
{
    s.open();
    s.head().partner = QStringLiteral("客户甲");
    s.head().warehouse = QStringLiteral("总仓");
    s.head().warehouse2 = QStringLiteral("总仓");
    // Each quantity gets its own row, so two quantities give two lines of the same product. A
    // failed check leaves only this lambda.
    const auto add = [&s](int list, const QStringList& quantities, qint64 spid, const char* price) {
        for (int i = 0; i < quantities.size(); ++i) {
            QVERIFY(s.setProduct(i, spid, list));
            QVERIFY(s.editCell(list, i, QStringLiteral("jia"), QLatin1String(price)));
            QVERIFY(s.editCell(list, i, QStringLiteral("shu"), quantities[i]));
        }
    };
    add(0, back, ids().product, "6");
    add(1, out, ids().product2, "20");
    if (!agreed.isEmpty()) {
        // Marks the amount as typed by hand, so that it stands instead of following the lines.
        s.m_bPaidTouched = true;
        s.head().paid = agreed;
    }
}
}
