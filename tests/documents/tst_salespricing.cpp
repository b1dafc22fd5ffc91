// A sale's lines as they are priced and typed, on both engines: the price a
// new line starts with (a remembered price, the newest any customer paid,
// the wholesale price, an order's price) and its discount; the cells a line
// refuses; and the clearing of the payment methods with its right and its
// refusal once the books were opened.
#include "DocFixture.h"
#include "SaleFixture.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/PayMethods.h"
#include "documents/kinds/SalesDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
using salefixture::sale;

namespace {

void salesLine(const QString& customer, qint64 spid, double price, const QString& state)
{
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.djxiaoshou (userid, bianhao, dwid, spid, shu, jia, jine, guozang) "
                                "VALUES (1, 'XS-OLD', (SELECT dwid FROM dian.danwei WHERE danwei='%1'), %2, 1, %3, %3, '%4')")
                     .arg(customer).arg(spid).arg(price).arg(state)));
}

QStringList methods()
{
    CAdoConn c;
    return paymethods::list(c);
}
}

class TestSalesPricing : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // The product: retail 10, wholesale 6; the second: retail 20, wholesale 15.
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=10, pifajia=6 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=20, pifajia=15 WHERE spid=%1").arg(ids().product2)));
        QVERIFY(exec("INSERT INTO dian.danwei (userid, danwei, lei) VALUES (1, '客户乙', '客户'), (1, '客户丙', '客户')"));
        // Oldest first: another customer at 9, this customer at 5, another at 8 (a draft: every state counts).
        salesLine(QStringLiteral("客户乙"), ids().product, 9, QStringLiteral("过"));
        salesLine(QStringLiteral("客户甲"), ids().product, 5, QStringLiteral("过"));
        salesLine(QStringLiteral("客户乙"), ids().product, 8, QStringLiteral("草"));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djdingdan (userid, bianhao, lei, spid, shu, jia, jine, wancheng) "
                                    "VALUES (1, 'XSD-1', '销售订单', %1, 2, 7.5, 15, '否')").arg(ids().product)));
    }

    void priceOfANewLine_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::newRow("this customer's last price") << true << "客户甲" << "" << 1 << "5" << "50";
        QTest::newRow("a customer who never bought it: the newest any paid") << true << "客户丙" << "" << 1 << "8" << "80";
        QTest::newRow("a name that is no customer") << true << "无此客户" << "" << 1 << "8" << "80";
        QTest::newRow("never sold: wholesale") << true << "客户甲" << "" << 2 << "15" << "75";
        QTest::newRow("switch off: wholesale") << false << "客户甲" << "" << 1 << "6" << "60";
        QTest::newRow("from the order") << true << "客户甲" << "XSD-1" << 1 << "7.5" << "75";
        QTest::newRow("not on the order: wholesale") << true << "客户甲" << "XSD-1" << 2 << "15" << "75";
    }
    void priceOfANewLine()
    {
        QFETCH(bool, remember);
        QFETCH(QString, customer);
        QFETCH(QString, order);
        QFETCH(int, product);
        if (remember)
            QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'xiaoshou', '自动记忆价格', 1)"));
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        s.open();
        s.head().partner = customer;
        s.m_strOrderNumber = order;
        QVERIFY(s.setProduct(0, product == 1 ? ids().product : ids().product2));
        const doc::Line& l = s.document().lines[0];
        QTEST(l.jia, "price");
        QTEST(l.zhekou, "discount");
        QCOMPARE(l.shu, QStringLiteral("1"));
        QCOMPARE(l.jine, l.jia);
        QCOMPARE(s.cellText(l, QStringLiteral("linshou")), product == 1 ? QStringLiteral("10") : QStringLiteral("20"));
    }

    // The session keeps what a refused cell would have broken.
    void cellsALineRefuses()
    {
        ScriptedPrompter p;
        doc::SalesDocument b;
        doc::DocumentSession s(sale(), b);
        s.open();
        QVERIFY(s.setProduct(0, ids().product2));  // retail 20
        QVERIFY(s.editCell(0, 0, QStringLiteral("zhekou"), QStringLiteral("85")));
        QVERIFY(s.editCell(0, 0, QStringLiteral("shu"), QStringLiteral("3")));
        QCOMPARE(s.head().payable, QStringLiteral("51"));
        QVERIFY(!s.editCell(0, 0, QStringLiteral("linshou"), QStringLiteral("30")));
        QCOMPARE(p.last(), QStringLiteral("不能修改零售单价!"));
        QVERIFY(s.editCell(0, 0, QStringLiteral("shu"), QStringLiteral("0")));
        QVERIFY(!s.editCell(0, 0, QStringLiteral("jine"), QStringLiteral("50")));
        QCOMPARE(p.last(), doc::msg::kNoPriceWithoutQuantity);
        const doc::Line& l = s.document().lines[0];
        QCOMPARE(l.jia, QStringLiteral("17"));
        QCOMPARE(l.jine, QStringLiteral("0"));
        QCOMPARE(l.zhekou, QStringLiteral("85"));
        QCOMPARE(s.cellText(l, QStringLiteral("linshou")), QStringLiteral("20"));
    }

    // 清空: before the books are opened every method but cash goes; after,
    // nothing; and only with the sales settings right.
    void clearingThePaymentMethods()
    {
        QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡'), (1, '转账')"));
        ScriptedPrompter p;
        CAdoConn c;
        QCOMPARE(paymethods::first(c), QStringLiteral("现金付款"));
        QCOMPARE(paymethods::clearAll(c), paymethods::Cleared::BooksOpen);
        QCOMPARE(p.messages, QStringList{QStringLiteral("系统开帐后无法完成清空!")});
        QCOMPARE(methods().size(), 3);

        // A closed book row counts as opened too.
        QVERIFY(exec("UPDATE dian.kaizhang SET kai='关'"));
        QCOMPARE(paymethods::clearAll(c), paymethods::Cleared::BooksOpen);
        QVERIFY(exec("DELETE FROM dian.kaizhang"));
        p.clear();
        grantRights({{QStringLiteral("销售单"), 3}});
        QCOMPARE(paymethods::clearAll(c), paymethods::Cleared::Denied);
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        QCOMPARE(methods().size(), 3);

        p.clear();
        grantRights({{paymethods::kSettingsRight, 3}});
        QCOMPARE(paymethods::clearAll(c), paymethods::Cleared::Yes);
        QCOMPARE(p.messages, QStringList{QStringLiteral("付款方式列表已清空!")});
        QCOMPARE(methods(), QStringList{QStringLiteral("现金付款")});
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesPricing)
#include "tst_salespricing.moc"
