// What the lists of stored documents hear, on both engines: each save,
// replace, delete, posting, completion, reversal, counter sale, settlement
// and void tells the lists whose rows it changed, once its unit has
// committed; a unit that rolled back tells none.
#include "DocFixture.h"
#include "RetailFixture.h"
#include "StoredDocuments.h"
#include "documents/DocumentSession.h"
#include "documents/DraftLists.h"
#include "documents/KindBehaviours.h"
#include "documents/ListChanges.h"
#include "documents/OrderList.h"
#include "documents/Reversal.h"
#include "documents/kinds/Order.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/retail/UnsettledSales.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
using L = doc::Listed;

// The names are the words used in the told column. The switch has no default, so a compiler can
// warn when a new list is added without a name.
QString nameOf(doc::Listed l)
{
    switch (l) {
    case L::Drafts: return QStringLiteral("drafts");
    case L::Templates: return QStringLiteral("templates");
    case L::Orders: return QStringLiteral("orders");
    case L::Journal: return QStringLiteral("journal");
    case L::Unsettled: return QStringLiteral("unsettled");
    }
    return {};
}

// The lists told while it lives, each once, in the order they were first told.
class Heard {
public:
    // Connected without a receiver object, the lambda runs directly inside the signal, so lists is
    // filled by the time an action returns. It holds this, which is why the destructor has to
    // disconnect it.
    Heard()
    {
        m_c = QObject::connect(&doc::ListChanges::instance(), &doc::ListChanges::changed, [this](doc::Listed l) {
            // A list told twice counts once: the test checks which lists hear and in what order,
            // not how often.
            if (!lists.contains(nameOf(l)))
                lists << nameOf(l);
        });
    }
    ~Heard() { QObject::disconnect(m_c); }
    QStringList lists;

private:
    QMetaObject::Connection m_c;
};

// The result is dereferenced at once, so the name has to be one that kindByName() knows.
const doc::DocKind& kind(const char* name) { return *doc::kindByName(QString::fromUtf8(name)); }
}

// Each row of the table runs in the same steps on a freshly seeded store: prepare what the action
// starts from, start listening, perform the one action, then compare the lists heard with those
// expected. The action's text picks both the preparation and the deed, so a new row needs a branch
// in the second chain and often one in the first.
class TestListChanges : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    // The lists in told stand in the order they are first heard, drafts before journal for a
    // posted draft. An empty list also means that the action itself has to fail.
    void eachChangeTellsItsLists_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("draft saved") << "save draft" << QStringList{"drafts"};
        QTest::newRow("draft saved again") << "save draft again" << QStringList{"drafts"};
        QTest::newRow("draft posted") << "post draft" << QStringList{"drafts", "journal"};
        QTest::newRow("payment draft saved as its template") << "draft to template" << QStringList{"drafts", "templates"};
        QTest::newRow("draft deleted from its list") << "delete draft" << QStringList{"drafts"};
        QTest::newRow("template saved") << "save template" << QStringList{"templates"};
        QTest::newRow("template deleted from its list") << "delete template" << QStringList{"templates"};
        QTest::newRow("order saved") << "save order" << QStringList{"orders"};
        QTest::newRow("order saved again") << "save order again" << QStringList{"orders"};
        QTest::newRow("order deleted from its list") << "delete order" << QStringList{"orders"};
        QTest::newRow("order completed by the receipt that took it over") << "complete order" << QStringList{"orders", "journal"};
        QTest::newRow("posting reversed") << "reverse" << QStringList{"journal"};
        QTest::newRow("counter sale posted") << "sell" << QStringList{"journal"};
        QTest::newRow("counter sale kept unsettled") << "keep" << QStringList{"unsettled"};
        QTest::newRow("kept sale settled") << "settle" << QStringList{"unsettled", "journal"};
        QTest::newRow("kept sale voided") << "void" << QStringList{"unsettled"};
        // Refused inside its unit after the earlier draft was deleted there.
        QTest::newRow("draft save refused") << "refused draft" << QStringList{};
    }
    void eachChangeTellsItsLists()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, told);
        ScriptedPrompter p;
        doc::PurchaseReceipt& receipt = doc::purchaseBehaviour();
        // The preparation leaves its failure text in why, which is checked before the action.
        // Otherwise the row that expects a refusal could pass because its draft was never stored.
        QString why, number;
        // What the action starts from.
        if (action.contains("draft") && action != "save draft") {
            // This branch serves every action on an existing draft. Only the one that turns a
            // draft into a template starts from a payment.
            const char* k = action == "draft to template" ? "付款单" : "进货单";
            number = storedDocument(kind(k), doc::kDraft, &why);
        } else if (action == "delete template") {
            number = storedDocument(kind("进货单"), doc::kTemplate, &why);
        } else if (action.contains("order") && action != "save order") {
            // Orders are stored as posted, not as drafts, and this serves saving again, deleting
            // and completing.
            number = storedDocument(kind("进货订单"), doc::kPosted, &why);
        } else if (action == "sell" || action == "keep") {
            // The flag decides what the same sell() call does later: with true the sale goes to
            // the journal, with false it is kept unsettled.
            retailfixture::seedCounter(action == "sell");
        } else if (action == "settle" || action == "void") {
            retailfixture::seedCounter(false);
            // Settling and voiding need a kept sale, so one is made here; an empty number means
            // that it failed and the prompter holds the reason.
            number = retailfixture::sell(QString(), "1");
            if (number.isEmpty())
                why = p.last();
        } else if (action == "reverse") {
            auto s = newPurchase(doc::purchaseReceipt());
            addLine(*s, 0, ids().product, "2", "7");
            // Read before the receipt is posted; the reversal later finds the document by this
            // number.
            number = s->head().number;
            if (!s->OnConfirm())
                why = p.last();
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        if (action == "refused draft")  // a posted document took the draft's number meanwhile
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, beizhu) "
                                        "VALUES (1, '%1', 0, '进货单', 0, 0, 0, 0, 0, 0, '')").arg(number)));
        // Drops what the preparation said, so that a failure at the end reports the messages of
        // the action.
        p.clear();

        // Created only now, because storing a draft, keeping a sale or posting a receipt in the
        // preparation tells lists too, and those must not be counted.
        Heard heard;
        bool done = false;
        if (action == "save draft") {
            done = !storedDocument(kind("调拨单"), doc::kDraft, &why).isEmpty();
        } else if (action == "save template") {
            done = !storedDocument(kind("调拨单"), doc::kTemplate, &why).isEmpty();
        } else if (action == "save order") {
            done = !storedDocument(kind("进货订单"), doc::kPosted, &why).isEmpty();
        } else if (action == "save draft again" || action == "refused draft") {
            // Both actions make the same call. What differs is the journal row inserted above
            // under the draft's number, which makes the save return false, and then no list may
            // hear of it.
            done = openAs(doc::purchaseReceipt(), receipt, doc::kModeDraft, number)->SaveAsDraft();
        } else if (action == "post draft") {
            done = openAs(doc::purchaseReceipt(), receipt, doc::kModeDraft, number)->OnConfirm();
        } else if (action == "draft to template") {
            // Held in a variable of its own because the session is given a reference to it; the
            // temporary session is gone at the end of the next statement, before the behaviour.
            const std::unique_ptr<doc::KindBehaviour> payment = doc::behaviourFor(QStringLiteral("付款单"));
            done = openAs(kind("付款单"), *payment, doc::kModeDraft, number)->SaveAsTemplate(QStringLiteral("付款模板"));
        } else if (action == "delete draft") {
            // The answer is set before the call, as the question comes up inside it.
            p.answerYes();
            done = drafts::deleteDraft(number, QStringLiteral("进货单")) == drafts::Deleted::Yes;
        } else if (action == "delete template") {
            p.answerYes();
            done = drafts::deleteTemplate(number) == drafts::Deleted::Yes;
        } else if (action == "save order again") {
            // A stored order is saved again by confirming it in view mode, where a draft uses
            // SaveAsDraft().
            done = openAs(kind("进货订单"), doc::orderBehaviour(), doc::kModeView, number)->OnConfirm();
        } else if (action == "delete order") {
            CAdoConn conn;
            done = orderlist::deleteOrder(conn, QStringLiteral("进货订单"), number) == orderlist::Deleted::Yes;
        } else if (action == "complete order") {
            auto s = newPurchase(doc::purchaseReceipt());
            // The receipt gets its lines from the order, so none is added by hand.
            QVERIFY(s->LoadOrderLines(number));
            p.answerYes();  // complete the order
            done = s->OnConfirm();
            // Checks in the table that the order really was marked complete, so that the orders
            // list is told of a real change.
            QCOMPARE(count("dian.dingdan", QStringLiteral("bianhao='%1' AND wancheng='是'").arg(number)), 1);
        } else if (action == "sell" || action == "keep") {
            // One call for both rows; the flag given to seedCounter() has already decided between
            // journal and unsettled.
            done = !retailfixture::sell(QString(), "1").isEmpty();
        } else if (action == "settle") {
            done = unsettled::settleSale(number, &why) == unsettled::Outcome::Done;
        } else if (action == "void") {
            done = unsettled::voidSale(number, &why) == unsettled::Outcome::Done;
        } else if (action == "reverse") {
            p.answerYes();
            done = doc::reversal::reverseDocument(number, QStringLiteral("进货单")) == doc::reversal::Outcome::Reversed;
        }
        // Success is required exactly when some list should hear. An action without a branch
        // leaves done false and so fails in a row that expects lists.
        QVERIFY2(done == !told.isEmpty(), qPrintable(why + p.messages.join('|')));
        // The comparison is exact, so a list told without need fails the row just as a missing one
        // does.
        QCOMPARE(heard.lists, told);
    }
};

MIRL_TEST_GUILESS_MAIN(TestListChanges)
#include "tst_listchanges.moc"
