// A purchase receipt or a sale taking over an order: the order's open lines
// replace the form's with their stored figures, its partner, warehouse and
// amount come along; posting with Yes completes the order inside the
// posting, only while it is open; a completed or unknown order is refused
// with the form kept; two receipts of one order posted at once, and a delete
// racing the completing posting.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/AdoConn.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/OrderList.h"
#include "documents/kinds/Order.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/SalesDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QMutex>
#include <latch>
#include <QtTest>

using namespace docfixture;

namespace {
// Saves A 3 × 1.1 and B 2 × 2.5 as an order of `kind`; its number.
QString storedOrder(const doc::DocKind& kind, const QString& partner, qint64 spidB, const QString& priceB)
{
    // Stands in for the user while the order is saved, and goes again when the helper returns, so
    // a test sets up its own prompter afterwards.
    ScriptedPrompter p;
    // The open mode is application-wide and open() reads it. Cleared here, so a mode left by an
    // earlier opening cannot turn this into the showing of a stored order.
    theApp.m_strOpenMode.clear();
    doc::DocumentSession s(kind, doc::orderBehaviour());
    s.open();
    s.head().partner = partner;
    s.head().warehouse = QStringLiteral("总仓");
    // The product goes in before quantity and price, because choosing a product fills in a price
    // of its own that setPrice then has to overwrite.
    if (!s.setProduct(0, ids().product) || !s.setProduct(1, spidB))
        return {};
    s.setQuantity(0, "3");
    s.setPrice(0, "1.1");
    s.setQuantity(1, "2");
    s.setPrice(1, priceB);
    // Only the second line gets a note, which lets the takeover test see that line notes travel
    // with their own line.
    s.document().lines[1].beizhu = QStringLiteral("行备注");
    // The number comes from the posting and not from the header, because after a save the form
    // already shows the next document. A failed save gives an empty string.
    return s.OnConfirm() ? s.m_strPostingNumber : QString();
}

// The stored amount is 3 × 1.1 + 2 × 2.5 = 8.3, the total that the tests below compare with.
QString savedPurchaseOrder() { return storedOrder(doc::purchaseOrder(), QStringLiteral("供货商甲"), ids().product2, "2.5"); }

// Answers by the question: Yes completes the order, everything else No.
class OrderPrompter final : public Prompter {
public:
    // The prompter in force is remembered before this one is installed, since member initialisers
    // run ahead of the constructor body. The destructor puts it back, so nested prompters must end
    // in reverse order.
    OrderPrompter() : m_previous(&prompt::current()) { prompt::install(this); }
    ~OrderPrompter() override { prompt::install(m_previous); }
    void message(const QString& text, const QString&) override
    {
        // Two postings running at once may both report here, and a QStringList cannot take appends
        // from two threads without a lock.
        QMutexLocker l(&m_mutex);
        messages << text;
    }
    // The answer depends on the question's text alone, so it does not matter in which order two
    // concurrent postings ask. No member is touched, hence no lock.
    Answer ask(const QString& text, const QString&, bool) override { return text == doc::msg::kCompleteOrder ? Yes : No; }
    QStringList messages;

private:
    // Borrowed, not owned: it has to outlive this object.
    Prompter* m_previous;
    QMutex m_mutex;
};
}

// One database serves the whole class. QtTest runs init() before each test function and each data
// row, so every case starts from a newly seeded store and may change it freely.
class TestOrderImport : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void receiptTakesOverTheOrder_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("completed with the posting") << true;
        QTest::newRow("left open") << false;
    }
    void receiptTakesOverTheOrder()
    {
        QFETCH(bool, complete);
        const QString order = savedPurchaseOrder();
        QVERIFY(!order.isEmpty());
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        // A partner other than the order's, so the later check on 供货商甲 passes only if the takeover
        // overwrites it.
        s->head().partner = QStringLiteral("别人");
        // Five typed rows against the order's two, with a quantity of 1 and a price of 9 that the
        // order does not have: merging or leaving rows behind would show in the line count or the
        // figures.
        for (int i = 0; i < 5; ++i)
            addLine(*s, i, i % 2 ? ids().product2 : ids().product, "1", "9");
        QVERIFY(s->LoadOrderLines(order));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(s->document().productLines(), 2);
        // The order's lines replace the form's rows; no empty row stays below them.
        QCOMPARE(s->document().lines.size(), 2);
        // References into the form's lines, good only until the lines change; they are not used
        // after the posting below.
        const doc::Line& a = s->document().lines[0];
        const doc::Line& b = s->document().lines[1];
        // The figures are compared as text, so 3 × 1.1 has to read exactly 3.3, with neither a
        // rounding tail nor added zeros.
        QCOMPARE(QStringList({QString::number(a.spid), a.shu, a.jia, a.jine}),
                 QStringList({QString::number(ids().product), "3", "1.1", "3.3"}));
        QCOMPARE(QStringList({QString::number(b.spid), b.shu, b.jia, b.jine, b.beizhu}),
                 QStringList({QString::number(ids().product2), "2", "2.5", "5", QStringLiteral("行备注")}));
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        QCOMPARE(s->head().warehouse, QStringLiteral("总仓"));
        // 3.3 + 5 = 8.3, and the paid amount is filled with the same sum, so the receipt starts
        // out as fully paid.
        QCOMPARE(s->head().payable, QStringLiteral("8.3"));
        QCOMPARE(s->head().paid, QStringLiteral("8.3"));
        QCOMPARE(s->m_strOrderNumber, order);

        // The completion question comes before the print question, so the order of the scripted
        // answers counts: Yes then No completes the order, while the No alone meets the completion
        // question first and leaves the order open.
        if (complete)
            p.answerYes();  // complete the order
        p.answerNo();       // no print
        // Read before posting, because a successful OnConfirm moves the form on to the next
        // document.
        const QString number = s->head().number;
        QVERIFY(s->OnConfirm());
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions.first(), doc::msg::kCompleteOrder);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND lei='进货单' AND jine=8.3 AND jine2=8.3").arg(number)), 1);
        // One posted row for each of the order's two lines.
        QCOMPARE(count("dian.djjintui", QStringLiteral("bianhao='%1' AND guozang='过'").arg(number)), 2);
        // The figures shown are the figures posted.
        QCOMPARE(count("dian.djjintui", QStringLiteral("bianhao='%1' AND spid=%2 AND shu=3 AND jia=1.1 AND jine=3.3")
                                            .arg(number).arg(ids().product)), 1);
        const QString state = complete ? QStringLiteral("是") : QStringLiteral("否");
        // Header and lines carry their own state column, and both have to agree: one header row
        // and two line rows with 是, or all three with 否.
        QCOMPARE(count("dian.dingdan", QStringLiteral("bianhao='%1' AND wancheng='%2'").arg(order, state)), 1);
        QCOMPARE(count("dian.djdingdan", QStringLiteral("bianhao='%1' AND wancheng='%2'").arg(order, state)), 2);
        QCOMPARE(invariantFault(), QString());
        // The next document no longer has the link; a completed order is offered no more.
        QCOMPARE(s->m_strOrderNumber, QString());
        p.clear();
        // Loading the same order again is the proof from the user's side: it works when the order
        // was left open and is refused when the posting completed it.
        QCOMPARE(s->LoadOrderLines(order), !complete);
        QCOMPARE(p.messages, complete ? QStringList{QStringLiteral("该订单不存在!")} : QStringList());
    }

    // An order whose first line was completed: the form is due what the open
    // line holds, not the order header's total.
    void partlyCompletedOrderDueItsOpenLines()
    {
        const QString order = savedPurchaseOrder();
        QVERIFY(!order.isEmpty());
        // Only the line of 3.3 is closed. The header stays open with its 8.3, so a payable taken
        // from the header would show 8.3 instead of the open line's 2 × 2.5 = 5.
        QVERIFY(exec(QStringLiteral("UPDATE dian.djdingdan SET wancheng='是' WHERE spid=%1").arg(ids().product)));
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        QVERIFY(s->LoadOrderLines(order));
        QCOMPARE(s->document().productLines(), 1);
        QCOMPARE(s->head().payable, QStringLiteral("5"));
        QCOMPARE(s->head().paid, QStringLiteral("5"));
    }

    // Only orders of the document's own order kind, and only open lines.
    void orderNotTakenOver_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("unknown number") << "unknown";
        QTest::newRow("a sales order") << "sales";
        QTest::newRow("completed") << "completed";
    }
    void orderNotTakenOver()
    {
        QFETCH(QString, what);
        // The sales order is complete and open in itself; what rules it out for a purchase receipt
        // is its kind.
        QString order = what == "sales" ? storedOrder(doc::salesOrder(), QStringLiteral("客户甲"), ids().product2, "2.5") : savedPurchaseOrder();
        // The saved purchase order stays in the store, so the refusal comes from the number and
        // not from an empty table.
        if (what == "unknown")
            order = QStringLiteral("JHD-无此单");
        // Only the lines are closed while the header still says open: an order without an open
        // line is refused with the same text as an unknown one.
        if (what == "completed")
            QVERIFY(exec("UPDATE dian.djdingdan SET wancheng='是'"));
        ScriptedPrompter p;
        auto s = newPurchase(doc::purchaseReceipt());
        // A typed line with a quantity of 4, which none of the orders has, shows afterwards that
        // the refused takeover left the form alone.
        addLine(*s, 0, ids().product2, "4", "9");
        QVERIFY(!s->LoadOrderLines(order));
        QCOMPARE(p.messages, QStringList{QStringLiteral("该订单不存在!")});
        QCOMPARE(p.captions, QStringList{prompt::kInfo});
        QCOMPARE(s->document().productLines(), 1);
        QCOMPARE(s->document().lines[0].shu, QStringLiteral("4"));
        // In the sales order case a takeover would have put 客户甲 here.
        QCOMPARE(s->head().partner, QStringLiteral("供货商甲"));
        QCOMPARE(s->m_strOrderNumber, QString());
    }

    // The sale prices each line by the order: retail price, the order's
    // price as the deal price, the discount between them; every figure as
    // stored, and posted as shown.
    void saleTakesOverASalesOrder()
    {
        // Retail prices chosen against the order's prices so that both discounts come out whole:
        // 1.1 / 2.5 is 44 per cent and 7.5 / 10 is 75 per cent.
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=2.5 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=10 WHERE spid=%1").arg(ids().product2)));
        putStock(ids().product, ids().warehouse, 10, 1);
        putStock(ids().product2, ids().warehouse, 10, 1);
        const QString order = storedOrder(doc::salesOrder(), QStringLiteral("客户甲"), ids().product2, "7.5");
        QVERIFY(!order.isEmpty());
        ScriptedPrompter p;
        // Declared before the session that is built with it, so it is destroyed after the session.
        doc::SalesDocument behaviour;
        theApp.m_strOpenMode.clear();
        doc::DocumentSession s(*doc::kindByName(QStringLiteral("销售单")), behaviour);
        s.open();
        QVERIFY(s.LoadOrderLines(order));
        // The retail price is asked of the session as a cell, while the other four figures are
        // read from the line itself.
        const auto shown = [&s](const doc::Line& l) { return QStringList({s.cellText(l, "linshou"), l.zhekou, l.jia, l.jine, l.shu}); };
        QCOMPARE(shown(s.document().lines[0]), QStringList({"2.5", "44", "1.1", "3.3", "3"}));
        QCOMPARE(shown(s.document().lines[1]), QStringList({"10", "75", "7.5", "15", "2"}));
        QCOMPARE(s.head().partner, QStringLiteral("客户甲"));
        // 3 × 1.1 + 2 × 7.5 = 3.3 + 15 = 18.3, from the order's prices. At retail prices it would
        // be 7.5 + 20 = 27.5.
        QCOMPARE(s.head().payable, QStringLiteral("18.3"));
        QCOMPARE(s.head().paid, QStringLiteral("18.3"));

        // The payment method the sale names below is first put into the store's list.
        QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款')"));
        s.head().handler = QStringLiteral("张三");
        s.head().payMethod = QStringLiteral("现金付款");
        const QString number = s.head().number;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        // The posted row keeps the discount of 44 next to the price of 1.1, the same figures that
        // the form showed.
        QCOMPARE(count("dian.djxiaoshou", QStringLiteral("bianhao='%1' AND spid=%2 AND shu=3 AND zhekou=44 AND jia=1.1 AND jine=3.3")
                                              .arg(number).arg(ids().product)), 1);
        QCOMPARE(count("dian.liushui", QStringLiteral("bianhao='%1' AND jine=18.3 AND jine2=18.3").arg(number)), 1);
    }

    void twoReceiptsOfOneOrderAtOnce()
    {
        const QString order = savedPurchaseOrder();
        OrderPrompter p;
        bool ok[2] = {false, false};
        // Both take the order over before either posts.
        std::latch taken(2);
        // The order number is copied into each run, while the latch is shared by reference and so
        // must live until both runs have ended.
        atOnce(QStringLiteral("receiver"), [order, &taken](const QString& connection) {
            doc::DocumentSession s(doc::purchaseReceipt(), doc::purchaseBehaviour(), connection);
            // open() is not called here, so the mode and the dates of a new document are set by
            // hand for each session.
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = QDate::currentDate();
            s.head().date = s.m_serverDate;
            // The connection's name makes the two receipt numbers differ, so the two runs compete
            // for the order only and not for a document number.
            s.head().number = QStringLiteral("JH-") + connection;
            s.head().handler = QStringLiteral("张三");
            // The result is kept instead of returned at once: a run that left before arriving at
            // the latch would keep the other one waiting for ever.
            const bool loaded = s.LoadOrderLines(order);
            taken.arrive_and_wait();
            return loaded && s.OnConfirm();
        }, ok);
        // Both receipts must go through. The one that posts second finds the order already
        // completed and still posts its goods.
        QVERIFY2(ok[0] && ok[1], qPrintable(p.messages.join('|')));
        QCOMPARE(count("dian.liushui", "lei='进货单'"), 2);
        // Two receipts but a single order: its one header and two lines are completed, and the
        // later posting adds nothing to them.
        QCOMPARE(count("dian.dingdan", "wancheng='是'"), 1);
        QCOMPARE(count("dian.djdingdan", "wancheng='是'"), 2);
        QCOMPARE(invariantFault(), QString());
    }

    // A delete from the list racing a completing posting never deletes a
    // completed order.
    void deleteRacingCompletion()
    {
        const QString order = savedPurchaseOrder();
        OrderPrompter p;
        bool ok[2] = {false, false};
        // Starts as Failed, so a run that never gets as far as the delete cannot pass for a
        // success.
        orderlist::Deleted deleted = orderlist::Deleted::Failed;
        atOnce(QStringLiteral("racer"), [order, &deleted](const QString& connection) {
            // The connection whose name ends in 1 deletes and reports in ok[1]; the other one
            // posts the receipt and reports in ok[0].
            if (connection.endsWith('1')) {
                CAdoConn conn(connection);
                deleted = orderlist::deleteOrder(conn, QStringLiteral("进货订单"), order);
                // Being refused because the order is completed is a proper outcome of the race, so
                // only Failed counts against this run.
                return deleted != orderlist::Deleted::Failed;
            }
            doc::DocumentSession s(doc::purchaseReceipt(), doc::purchaseBehaviour(), connection);
            s.m_strMode = doc::kModeNew;
            s.m_serverDate = QDate::currentDate();
            s.head().date = s.m_serverDate;
            s.head().handler = QStringLiteral("张三");
            // If the delete wins, this may rightly fail, so ok[0] is looked at only when the order
            // survived.
            return s.LoadOrderLines(order) && s.OnConfirm();
        }, ok);
        QVERIFY2(ok[1], qPrintable(p.messages.join('|')));
        // A delete that won must have taken header and lines together, whatever the posting did
        // meanwhile.
        if (deleted == orderlist::Deleted::Yes) {
            QCOMPARE(count("dian.dingdan") + count("dian.djdingdan"), 0);
        } else {
            // The only other result allowed is Completed, and then the posting must have succeeded
            // and closed the header and both lines.
            QCOMPARE(int(deleted), int(orderlist::Deleted::Completed));
            QVERIFY(ok[0]);
            QCOMPARE(count("dian.dingdan", "wancheng='是'"), 1);
            QCOMPARE(count("dian.djdingdan", "wancheng='是'"), 2);
        }
        QCOMPARE(invariantFault(), QString());
    }
};

MIRL_TEST_GUILESS_MAIN(TestOrderImport)
#include "tst_orderimport.moc"
