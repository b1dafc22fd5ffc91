// A purchase return entered through its screen in the main window: its
// captions, the supplier from the pick list, the product searched, the
// quantity and amount typed into the grid, 确定; then opened from the
// journal, browsed with 上一张/下一张 and printed to PDF.
#include "../printing/PrintFixtures.h"
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "documents/DocumentSession.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/DanTuiView.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "printing/ui/PrintView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

// One main window is opened for the whole class, while the store's data is seeded again before
// each test. The test drives the widgets as a user would, with clicks and typed keys, and then
// checks both the screen and the tables. The scripted prompter answers the questions that would
// otherwise wait for a person.
class TestReturnScreen : public QObject {
    Q_OBJECT
    TestDb db;
    // Stays null when the setup stops early, so the cleanup checks it before use.
    CMainFrame* frame = nullptr;

    // The newest window of type T in the main window.
    template <typename T>
    T* newest() const
    {
        // The windows are listed in the order they were created and walked from the end, so the
        // first match is the latest one. Null means that no window holds a T.
        const QList<QMdiSubWindow*> windows = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            if (auto* w = qobject_cast<T*>((*it)->widget()))
                return w;
        return nullptr;
    }

    static QStringList visibleTexts(QWidget* w)
    {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w))
                out << l->text();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisibleTo(w))
                out << b->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        seedStore();
        frame = showMainFrame();
        QVERIFY(frame);
    }
    void cleanupTestCase()
    {
        if (frame) {
            // A screen a failed test left with entries closes without the question.
            for (CDocumentEditor* e : frame->findChildren<CDocumentEditor*>())
                e->session().m_bModified = false;
            // Any question still asked while closing is answered yes, so the cleanup cannot hang
            // on a dialog.
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }
    void init()
    {
        seedStore();
        const QString sp = QString::number(ids().product);
        // The total and the warehouse row start out equal, 10 pieces at 10 for 100. The figures
        // after posting are worked out from these.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 10, 100)").arg(sp)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 10, 100)")
                         .arg(sp).arg(ids().warehouse)));
        // A partner of the kind the supplier pick list shows.
        QVERIFY(exec("INSERT INTO dian.danwei (userid, danwei, lei, pinyin) VALUES (1, '供货商乙', '往来单位', 'GHSY')"));
    }

    void enterPostBrowseAndPrint()
    {
        ScriptedPrompter p;
        // An earlier return, for browsing.
        QString earlier;
        {
            // This return of one piece for 10 takes the first number of the day, so the screen
            // below starts at -002. It also counts in the stock figures checked later.
            auto s = newPurchase(doc::purchaseReturn());
            addLine(*s, 0, ids().product, "1", "10");
            earlier = s->head().number;
            QVERIFY(s->OnConfirm());
        }

        // Entered in a window of its own; the journal below opens it in the main window.
        auto v = std::make_unique<CDanTuiView>();
        v->show();
        v->OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QStringList texts = visibleTexts(v.get());
        // The caption itself is the failure message, so a missing one is named.
        for (const char* t : {"退货单", "供货单位:", "发货仓库:", "应收金额:", "已收金额:",
                              "***小提示,选中列表数据,对退货数量,单价进行修改,并可按\"Delete\"键删除"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        // These captions belong to an order and to money owed to the supplier. On a return the
        // money comes back, so the amounts read 应收 and 已收.
        QVERIFY(!texts.contains(QStringLiteral("进货订单")));
        QVERIFY(!texts.contains(QStringLiteral("应付金额:")));
        QVERIFY(v->numberEdit()->text().startsWith("TH-"));
        QVERIFY(v->numberEdit()->text().endsWith("-002"));
        QCOMPARE(v->warehouseEdit()->text(), QString());  // two warehouses, none bound to this computer
        typeText(v->warehouseEdit(), QStringLiteral("总仓"));

        // The supplier from its pick list, searched by what was typed.
        click(v->partnerEdit());
        // Typed with a space that the stored name lacks. The search has to find the partner all
        // the same, and the field then shows the stored name.
        typeText(v->partnerEdit(), QStringLiteral("供货商 乙"));
        QString kind;
        // The answer is set up before the click, because the picker opens and closes within it.
        // The kind is noted on the way, to show that the right list was opened.
        answerPicker([&kind](CXuanzeDlg* d) {
            kind = d->m_strKind;
            d->OnOK();
        });
        click(v->queryButton());
        QCOMPARE(kind, QStringLiteral("选择单位"));
        QCOMPARE(v->partnerEdit()->text(), QStringLiteral("供货商乙"));

        click(v->searchEdit());
        typeText(v->searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QCOMPARE(v->grid()->item(0, v->columnOf("spming"))->text(), QStringLiteral("可乐"));
        typeCell(v->grid(), 0, v->columnOf("shu"), "2");
        // The amount is typed and the price follows from it, 24 / 2 = 12. The check below waits
        // for this, since the price need not be there at once.
        typeCell(v->grid(), 0, v->columnOf("jine"), "24");
        QTRY_COMPARE(v->grid()->item(0, v->columnOf("jia"))->text(), QStringLiteral("12"));
        QCOMPARE(v->payableEdit()->text(), QStringLiteral("24"));
        QCOMPARE(v->paidEdit()->text(), QStringLiteral("24"));
        // Part of the refund received.
        click(v->paidEdit());
        // Without selecting first, the typed 20 would be added to the 24 already in the field.
        v->paidEdit()->selectAll();
        QTest::keyClicks(v->paidEdit(), "20");

        // Read before confirming, because posting moves the screen on to the next number, as
        // checked below with -003.
        const QString number = v->numberEdit()->text();
        p.clear();
        // Declines the offer to print, so no print view opens before the one asked for at the end.
        p.answerNo();
        QTest::mouseClick(v->confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("退货单过账成功!是否打印单据?")});
        const QString mine = QStringLiteral("bianhao='%1' AND lei='退货单'").arg(number);
        // The journal keeps the full amount in jine and the part received in jine2.
        QCOMPARE(count("dian.liushui", mine + " AND jine=24 AND jine2=20"), 1);
        QCOMPARE(count("dian.djjintui", mine + " AND shu=2 AND jia=12 AND jine=24 AND yfu=24 AND yfud=20 AND guozang='过'"), 1);
        // Both returns have left the warehouse: 10 - 1 - 2 = 7.
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), 7.0);
        // A return takes its own amount off the stock value and not the average cost: 100 - 10 -
        // 24 = 66.
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 66.0);
        // A return lowers what is owed to the supplier, so from 0 both balances go negative: -24
        // for the goods and -20 for the money received.
        QCOMPARE(value("SELECT yfu FROM dian.danwei WHERE danwei='供货商乙'"), -24.0);
        QCOMPARE(value("SELECT yfud FROM dian.danwei WHERE danwei='供货商乙'"), -20.0);
        // The screen is ready for the next return: it has a new number and no supplier, but keeps
        // the warehouse.
        QVERIFY(v->numberEdit()->text().endsWith("-003"));
        QCOMPARE(v->partnerEdit()->text(), QString());
        QCOMPARE(v->warehouseEdit()->text(), QStringLiteral("总仓"));

        // The journal opens it read-only.
        CDanLiushuiView journal;
        // Stands in for the period question and declines it, so that no dialog waits for input.
        journal.choosePeriod = [](std::optional<dialect::Period>*, QString*) { return false; };
        journal.show();
        journal.OnInitialUpdate();
        QTableView* rows = journal.frame()->grid();
        QModelIndex at;
        // All columns are searched for the number, so the test does not depend on where the
        // journal places it. The outer loop stops after the row that matched.
        for (int r = 0; r < rows->model()->rowCount() && !at.isValid(); ++r)
            for (int c = 0; c < rows->model()->columnCount(); ++c)
                if (rows->model()->index(r, c).data().toString().trimmed() == number)
                    at = rows->model()->index(r, c);
        QVERIFY(at.isValid());
        rows->setCurrentIndex(at);
        journal.OnViewDocument();
        // The screen entered above is of the same type and still open, so it has to be ruled out
        // as the one the journal opened.
        auto* shown = qobject_cast<CDanTuiView*>(ScreenRegistry::lastView());
        QVERIFY(shown && shown != v.get());
        QCOMPARE(shown->numberEdit()->text(), number);
        // A posted return cannot be confirmed again, and the same button now prints.
        QCOMPARE(shown->confirmButton()->text(), QStringLiteral("打印"));
        QCOMPARE(shown->partnerEdit()->text(), QStringLiteral("供货商乙"));
        QCOMPARE(shown->payableEdit()->text(), QStringLiteral("24"));
        QCOMPARE(shown->paidEdit()->text(), QStringLiteral("20"));

        p.clear();
        shown->prevButton()->click();
        QCOMPARE(shown->numberEdit()->text(), earlier);
        QCOMPARE(shown->grid()->item(0, shown->columnOf("shu"))->text(), QStringLiteral("1"));
        shown->nextButton()->click();
        QCOMPARE(shown->numberEdit()->text(), number);
        // Stepping past the last return gives a message and leaves the shown document as it was.
        shown->nextButton()->click();
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有下一张!")});
        QCOMPARE(shown->numberEdit()->text(), number);

        // 打印: the print view of the shown return, saved as PDF.
        p.clear();
        shown->confirmButton()->click();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        CPrintView* print = newest<CPrintView>();
        QVERIFY(print);
        QCOMPARE(print->windowTitle(), QStringLiteral("退货单"));
        QCOMPARE(print->data().rows.size(), 1);
        QTemporaryDir dir;
        QVERIFY(print->savePdf(dir.filePath("return.pdf")));
        const QString pdf = fixture::pdfText(dir.filePath("return.pdf"));
        QVERIFY2(pdf.contains(number), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("退货单")));
        QVERIFY(pdf.contains(QStringLiteral("可乐")));
        // Only the two returns posted at the start are in the journal. Viewing, browsing and
        // printing added nothing.
        QCOMPARE(count("dian.liushui"), 2);
        QCOMPARE(invariantFault(), QString());
    }
};

// This test shows real windows, so it needs the main function with a full GUI application.
MIRL_TEST_MAIN(TestReturnScreen)
#include "tst_returnscreen.moc"
