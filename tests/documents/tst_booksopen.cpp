// Whether the books are open is one test everywhere: the product dialog's
// follow-up, the closing command and the postings all read the open mark of
// kaizhang. A row in another state is no open book, the posting refused
// there offers the open-the-books dialog, and opening them then serves all.
#include "DocFixture.h"
#include "app/SessionCommands.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "masterdata/Books.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/Products.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

class TestBooksOpen : public QObject {
    Q_OBJECT
    TestDb db;

    // A receipt of one line; whether it posted, and whether it offered to open the books.
    static bool post(bool* offered)
    {
        const auto receipt = newPurchase(doc::purchaseReceipt());
        doc::DocumentSession& s = *receipt;
        s.openBooksDialog = [offered] { *offered = true; };
        if (!s.setProduct(0, ids().product))
            return false;
        s.setQuantity(0, QStringLiteral("2"));
        return s.OnConfirm();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void oneTestServesAll()
    {
        ScriptedPrompter p;
        QVERIFY(exec("UPDATE dian.kaizhang SET kai='关'"));
        CAdoConn conn;
        QVERIFY(!books::areOpen(conn));
        QVERIFY(!products::booksOpened(conn));
        QVERIFY(!session::closingAvailable());
        bool offered = false;
        QVERIFY(!post(&offered));
        QVERIFY(offered);
        QCOMPARE(p.messages, QStringList{books::kNotOpen});
        QCOMPARE(count("dian.liushui"), 0);

        // What the dialog then does opens them for everything.
        QCOMPARE(opening::openBooks(conn), opening::OpenResult::Opened);
        QVERIFY(products::booksOpened(conn));
        QVERIFY(session::closingAvailable());
        offered = false;
        QVERIFY(post(&offered));
        QVERIFY(!offered);
        QCOMPARE(count("dian.liushui"), 1);
        QVERIFY2(invariantFault().isEmpty(), qPrintable(invariantFault()));
    }
};

MIRL_TEST_GUILESS_MAIN(TestBooksOpen)
#include "tst_booksopen.moc"
