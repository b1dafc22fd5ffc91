// The order screens driven offscreen: a purchase order entered with its
// supplier picked, a product found by Enter and the quantity typed, saved
// and followed by a new order; a sales order shown from the list, still
// editable, a product added after its lines, saved and its screen closed.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/Order.h"
#include "documents/ui/OrderViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

// Each test starts from the store that init() seeds afresh, drives a view or a bare session, and
// then checks both what the form shows and what the dian tables hold. A ScriptedPrompter takes the
// place of the message boxes: answers are queued before the step that asks, and its messages and
// questions are compared afterwards.
class TestOrderScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // The jia of 1.1 is where the expected amounts come from: three of this product make 3.3,
        // in the purchase order and in the printed one.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 0, 1.1, 0)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=2.5 WHERE spid=%1").arg(ids().product2)));
        // A partner of the kind the supplier pick list shows.
        QVERIFY(exec(QStringLiteral("UPDATE dian.danwei SET lei='往来单位' WHERE dwid=%1").arg(ids().supplier)));
    }

    void purchaseOrderThroughItsScreen()
    {
        // Declared before the view, so the view is destroyed first and the prompter is still there
        // for whatever it asks while closing.
        ScriptedPrompter p;
        CDanJinDinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const QStringList labels = visibleLabels(&v);
        for (const char* l : {"进货订单", "供货单位:", "收货仓库:", "录单日期:", "金额:"})
            QVERIFY2(labels.contains(QString::fromUtf8(l)), l);
        // isVisibleTo() asks whether the widget was hidden explicitly, so the check does not
        // depend on the window's own state.
        QVERIFY(!v.saveAsButton()->isVisibleTo(&v));
        QVERIFY(!v.paidEdit()->isVisibleTo(&v));
        QVERIFY(v.numberEdit()->text().startsWith("JHD-") && v.numberEdit()->text().endsWith("-001"));

        QString kind;
        click(v.partnerEdit());
        uitest::typeText(v.partnerEdit(), QStringLiteral("供货商"));
        // The pick is set up before the click that opens the list, and kind holds the list's
        // caption once the click has returned. The warehouse below follows the same order.
        pickRow(ids().supplier, &kind);
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择单位"));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("供货商甲"));
        click(v.warehouseEdit());
        pickRow(ids().warehouse, &kind);
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择仓库"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        click(v.searchEdit());
        uitest::typeText(v.searchEdit(), QStringLiteral("可"));
        // No pick is set up here: one character and Enter must fill row 0 directly, without a list
        // opening.
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QStringLiteral("可乐"));
        typeCell(v.grid(), 0, v.columnOf("shu"), "3");
        // Polled, because the amount may be recalculated only after the cell editor has closed: 3
        // × 1.1 = 3.3. The payable total follows from the same edit.
        QTRY_COMPARE(v.grid()->item(0, v.columnOf("jine"))->text(), QStringLiteral("3.3"));
        QTRY_COMPARE(v.payableEdit()->text(), QStringLiteral("3.3"));

        // Kept before the confirm, since a successful save replaces the number on the form with
        // the next one.
        const QString number = v.numberEdit()->text();
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货订单录入完成!是否打印?")});
        QCOMPARE(count("dian.djdingdan", QStringLiteral("bianhao='%1' AND lei='进货订单' AND shu=3 AND jine=3.3 AND yfu=3.3").arg(number)), 1);
        QCOMPARE(count("dian.dingdan", QStringLiteral("bianhao='%1' AND dwid=%2").arg(number).arg(ids().supplier)), 1);
        // A new order: the next number, an empty grid, the same handler and warehouse.
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QString());
        QCOMPARE(v.partnerEdit()->text(), QString());
        QCOMPARE(v.handlerEdit()->text(), QStringLiteral("张三"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        QVERIFY(v.numberEdit()->isEnabled());
    }

    // A saved order printed through the shipped template: its lines and note in the PDF.
    void printedThroughTheTemplate()
    {
        ScriptedPrompter p;
        // theApp outlives a single test and the sales order test sets view mode in it, so the mode
        // is cleared to get a new order whatever ran before.
        theApp.m_strOpenMode.clear();
        doc::DocumentSession s(doc::purchaseOrder(), doc::orderBehaviour());
        s.open();
        s.head().partner = QStringLiteral("供货商甲");
        s.head().warehouse = QStringLiteral("总仓");
        s.head().memo = QStringLiteral("月底前送到");
        QVERIFY(s.setProduct(0, ids().product));
        s.setQuantity(0, "3");
        QVERIFY(s.setProduct(1, ids().product2));
        s.setQuantity(1, "2");
        s.setPrice(1, "2.5");
        int opened = 0;
        // The hook holds a reference to the local counter, so it is removed again before the
        // function ends. Answering yes to the print question must call it exactly once.
        theApp.m_openPrintView = [&opened] { ++opened; };
        p.answerYes();
        QVERIFY(s.OnConfirm());
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        int rows = 0;
        const QString text = printedText(QStringLiteral("djdingdan"), QStringLiteral("进货订单"), &rows);
        QCOMPARE(rows, 2);
        // The total 8.3 is 3 × 1.1 for the first product plus 2 × 2.5 for the second.
        for (const char* t : {"进货订单", "可乐", "雪碧", "月底前送到", "供货商甲", "8.3"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral(" in ") + text));
    }

    void salesOrderShownSavedAndClosed()
    {
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET pifajia=3 WHERE spid=%1").arg(ids().product)));
        QString number;
        {
            // The inner block ends this session and its prompter before the second prompter is
            // made, so the later checks see only what the screen itself asked.
            ScriptedPrompter p;
            theApp.m_strOpenMode.clear();
            doc::DocumentSession s(doc::salesOrder(), doc::orderBehaviour());
            s.open();
            s.head().partner = QStringLiteral("客户甲");
            s.head().warehouse = QStringLiteral("总仓");
            QVERIFY(s.setProduct(0, ids().product2));
            s.setQuantity(0, "2");
            QVERIFY(s.OnConfirm());
            // The number just saved is taken from here, as the form's own number may already
            // belong to the next order.
            number = s.m_strPostingNumber;
        }
        ScriptedPrompter p;
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = number;
        // The view closes itself after saving and WA_DeleteOnClose then deletes it, so it must
        // live on the heap. The QPointer turns null at that moment and is the only way to ask
        // about the view afterwards.
        auto* v = new CDanxsdingView;
        v->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<CDanxsdingView> alive(v);
        v->show();
        v->OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        const QStringList labels = visibleLabels(v);
        for (const char* l : {"销售订单", "购买单位:", "发货仓库:", "交货日期:"})
            QVERIFY2(labels.contains(QString::fromUtf8(l)), l);
        QCOMPARE(v->partnerEdit()->text(), QStringLiteral("客户甲"));
        QCOMPARE(v->confirmButton()->text(), QStringLiteral("确定"));
        QVERIFY(!v->numberEdit()->isEnabled());
        QVERIFY(v->prevButton()->isEnabled() && v->nextButton()->isEnabled());
        // Still editable: a product found by Enter goes after the order's line.
        click(v->searchEdit());
        uitest::typeText(v->searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QCOMPARE(v->grid()->item(0, v->columnOf("spming"))->text(), QStringLiteral("雪碧"));
        QCOMPARE(v->grid()->item(1, v->columnOf("spming"))->text(), QStringLiteral("可乐"));
        p.answerNo();
        QTest::mouseClick(v->confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("销售订单录入完成!是否打印?")});
        // Two rows, the stored line and the added one. Saving again under the same number must not
        // leave a second copy of the first line, which would make three.
        QCOMPARE(count("dian.djdingdan", QStringLiteral("bianhao='%1' AND lei='销售订单'").arg(number)), 2);
        // Deletion on close is deferred to the event loop, so the test waits for it; v must not be
        // used from here on.
        QTRY_VERIFY(alive.isNull());
        // Closing asked nothing.
        QCOMPARE(p.questions.size(), 1);
    }
};

MIRL_TEST_MAIN(TestOrderScreen)
#include "tst_orderscreen.moc"
