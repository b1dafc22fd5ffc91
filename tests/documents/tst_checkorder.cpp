// Where the order of 确定's checks differs by kind: with the books not
// opened, an order or a counter sale or return without lines and a purchase
// return with an unknown supplier are told about the books first; nothing
// is written.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "masterdata/Books.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

class TestCheckOrder : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void booksComeFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("change");  // what differs from a document that posts
        QTest::addColumn<QString>("shown");   // the first refusal once the books are open again
        QTest::newRow("purchase order without lines") << "进货订单" << "lines=" << "该订单不能没有商品信息!";
        QTest::newRow("sales order without lines") << "销售订单" << "lines=" << "该订单不能没有商品信息!";
        QTest::newRow("counter sale without lines") << "零售单" << "lines=" << "没有可销售的商品!";
        QTest::newRow("counter return without lines") << "零售退货单" << "lines=" << "没有可退货的商品!";
        QTest::newRow("purchase return to an unknown supplier")
            << "退货单" << "partner=无此单位" << "错误:单位列表中无此单位信息,请查询并确认!";
    }
    void booksComeFirst()
    {
        QFETCH(QString, kind);
        QFETCH(QString, change);
        QFETCH(QString, shown);
        putStock(ids().product, ids().warehouse, 10, 5);
        const std::unique_ptr<doc::KindBehaviour> b = doc::behaviourFor(kind);
        ScriptedPrompter p;
        theApp.m_strOpenMode.clear();
        doc::DocumentSession s(*doc::kindByName(kind), *b);
        QVERIFY(s.open());
        doc::Header& h = s.head();
        h.partner = QStringLiteral("供货商甲");
        h.store = QStringLiteral("总店");
        h.handler = QStringLiteral("张三");
        h.warehouse = QStringLiteral("总仓");
        h.payMethod = QStringLiteral("现金付款");
        QVERIFY(s.setProduct(0, ids().product));
        s.setPrice(0, QStringLiteral("5"));
        changeForm(s, change);
        const QStringList tables{"djjintui", "djdingdan", "djlinshou", "djlinshoutui"};
        const QString before = docfixture::books(tables);

        // Only what 确定 says (the counter keeps its deal price as priced).
        p.clear();
        changeForm(s, QStringLiteral("books="));
        QVERIFY(!s.OnConfirm());
        QCOMPARE(p.messages, QStringList{::books::kNotOpen});
        QVERIFY(exec("UPDATE dian.kaizhang SET kai='开'"));
        p.clear();
        QVERIFY(!s.OnConfirm());
        QCOMPARE(p.messages, QStringList{shown});
        QCOMPARE(docfixture::books(tables), before);
    }
};

MIRL_TEST_GUILESS_MAIN(TestCheckOrder)
#include "tst_checkorder.moc"
