// Placing a product on a line, on both engines: the line starts with the
// price its kind remembers (the newest posted price of this partner, of any
// partner, the opening price, the counter's own price), read with the
// product in one statement. A shop far from its server pays a round trip for
// each statement of every product it places; the statements are counted on
// SQLite, whose driver shows each one it runs. An account typed on a payment
// line is placed in one statement too.
#include "DocFixture.h"
#include "RetailFixture.h"
#include "data/Database.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/PartnerPayment.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/kinds/StockTransfer.h"
#include "documents/retail/RetailCounter.h"
#include "support/TestMain.h"

#include <QSqlDriver>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

using namespace docfixture;

namespace {
// Counts the statements the central connection starts while it lives (SQLite only).
class StatementCount {
public:
    StatementCount()
    {
        if (Database::engine() != Engine::SQLite)
            return;
        const QVariant h = Database::connection(Database::centralName()).driver()->handle();
        m_handle = *static_cast<sqlite3* const*>(h.data());
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementCount::started, this);
    }
    ~StatementCount()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    bool counting() const { return m_handle != nullptr; }
    int count() const { return m_count; }

private:
    static int started(unsigned, void* self, void*, void* text)
    {
        // A trigger's part starts with "--": not a statement of its own.
        if (!QByteArray(static_cast<const char*>(text)).startsWith("--"))
            ++static_cast<StatementCount*>(self)->m_count;
        return 0;
    }
    sqlite3* m_handle = nullptr;
    int m_count = 0;
};

void remember(const QString& group)
{
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, '%1', '自动记忆价格', 1)").arg(group)));
}
}

class TestProductPlacing : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        const QString sp = QString::number(ids().product), me = QString::number(ids().supplier);
        QVERIFY(exec("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, " + sp + ", 0, -3, 0)"));
        QVERIFY(exec("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'a', '进货单', " + me + ", " + sp + ", 1, 5, 5, '过'), (1, 'b', '进货单', 0, " + sp + ", 1, 7, 7, '过')"));
        QVERIFY(exec("INSERT INTO dian.djdiaobo (userid, bianhao, lei, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'c', '调拨单', " + sp + ", 1, -4, -4, '过')"));
        QVERIFY(exec("UPDATE dian.shangpin SET pifajia=6 WHERE spid=" + sp));
        QVERIFY(exec("INSERT INTO dian.djxiaoshou (userid, bianhao, dwid, spid, shu, jia, jine, guozang) VALUES "
                     "(1, 'd', 0, " + sp + ", 1, 8, 8, '过')"));
    }

    void onePlacingOneStatement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("group");  // whose 自动记忆价格 is on; none: off
        QTest::addColumn<QString>("partner");
        QTest::addColumn<double>("price");
        QTest::newRow("receipt: this supplier's price") << "进货单" << "jintuihuo" << "供货商甲" << 5.0;
        QTest::newRow("receipt: any supplier's, for a name that is none") << "进货单" << "jintuihuo" << "无此单位" << 7.0;
        QTest::newRow("receipt: no supplier named") << "进货单" << "jintuihuo" << "" << 7.0;
        QTest::newRow("receipt: option off, the opening price") << "进货单" << "" << "供货商甲" << 3.0;
        QTest::newRow("sale: any customer's price") << "销售单" << "xiaoshou" << "客户甲" << 8.0;
        QTest::newRow("sale: option off, the wholesale price") << "销售单" << "" << "客户甲" << 6.0;
        QTest::newRow("transfer: the newest posted, made positive") << "调拨单" << "diaobo" << "" << 4.0;
    }
    void onePlacingOneStatement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, group);
        QFETCH(QString, partner);
        QFETCH(double, price);
        if (!group.isEmpty())
            remember(group);
        doc::PurchaseReceipt receipt;
        doc::SalesDocument sale;
        doc::KindBehaviour& b = kind == QStringLiteral("进货单") ? static_cast<doc::KindBehaviour&>(receipt)
                                : kind == QStringLiteral("销售单") ? static_cast<doc::KindBehaviour&>(sale)
                                                                   : doc::stockTransferBehaviour();
        doc::DocumentSession s(*doc::kindByName(kind), b);
        QVERIFY(s.open());
        s.head().partner = partner;
        {
            const StatementCount statements;
            QVERIFY(s.setProduct(0, ids().product));
            if (statements.counting())
                QCOMPARE(statements.count(), 1);
        }
        QCOMPARE(money::parse(s.document().lines[0].jia), price);
        // The price read on its own is the same.
        QCOMPARE(b.lastPrice(s, ids().product), price);
    }

    // The typed name or code of one of the kind's accounts, found as
    // accountByText finds it; anything else places nothing.
    void typedAccountOneStatement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");  // placed; none: nothing
        QTest::newRow("payment: by code") << "付款单" << "ZC-2" << "ZC-2";
        QTest::newRow("payment: by name") << "付款单" << "房租" << "ZC-1";
        QTest::newRow("payment: a code that is another's name") << "付款单" << "ZC-1" << "ZC-1";
        QTest::newRow("payment: the income account") << "付款单" << "SR-1" << "";
        QTest::newRow("receipt of money: its own") << "收款单" << "SR-1" << "SR-1";
        QTest::newRow("payment: a part of a name") << "付款单" << "房" << "";
        QTest::newRow("payment: nothing typed") << "付款单" << "" << "";
    }
    void typedAccountOneStatement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, code);
        // ZC-3 is named like ZC-1's code: a code and a name both match, the older account wins.
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '支出', 'ZC-1', '房租', '', '', 0), (1, '支出', 'ZC-2', '水电', '', '应付', 0), "
                     "(1, '支出', 'ZC-3', 'ZC-1', '', '', 0), (1, '收入', 'SR-1', '利息', '', '', 0)"));
        doc::DocumentSession s(*doc::kindByName(kind), doc::partnerPaymentBehaviour());
        QVERIFY(s.open());
        {
            const StatementCount statements;
            QCOMPARE(s.setAccountByText(0, text), !code.isEmpty());
            if (statements.counting())
                QCOMPARE(statements.count(), text.isEmpty() ? 0 : 1);
        }
        // What the two steps place, name and property with it.
        doc::DocumentSession two(*doc::kindByName(kind), doc::partnerPaymentBehaviour());
        QVERIFY(two.open());
        QCOMPARE(two.setAccount(0, two.accountByText(text)), !code.isEmpty());
        if (code.isEmpty()) {
            QVERIFY(s.document().lines.isEmpty() || !s.document().lines[0].isFilled());
            return;
        }
        const doc::Line& l = s.document().lines[0];
        const doc::Line& m = two.document().lines[0];
        QCOMPARE(l.account, code);
        QCOMPARE((QStringList{l.account, l.accountName, l.jine}), (QStringList{m.account, m.accountName, m.jine}));
        QCOMPARE(l.extra, m.extra);
    }

    void counterPlacingOneStatement()
    {
        retailfixture::seed();
        retailfixture::setPrices(retailfixture::ids().product, 20, 18, 85, 17);
        retail::Counter c;
        QVERIFY(retailfixture::openSale(c));
        {
            const StatementCount statements;
            QVERIFY(c.addProduct(retailfixture::ids().product));
            if (statements.counting())
                QCOMPARE(statements.count(), 1);
        }
        const doc::Line& l = c.lines().first();
        QCOMPARE((QStringList{l.jia, l.zhekou}), (QStringList{"17", "85"}));
    }
};

MIRL_TEST_GUILESS_MAIN(TestProductPlacing)
#include "tst_productplacing.moc"
