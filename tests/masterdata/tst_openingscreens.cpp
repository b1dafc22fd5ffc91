// The opening-balance screens offscreen on both engines: opening the books
// from its dialog, the opening stock editor's linked figures as typed, the
// lists' edits writing through the core, and every screen refusing edits
// with its own text once the books are open.
#include "MasterFixture.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/Books.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/OpeningLists.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "masterdata/ui/QcKucunDlg.h"
#include "masterdata/ui/QcKucunView.h"
#include "masterdata/ui/QcdanweiDlg.h"
#include "masterdata/ui/QcdanweiView.h"
#include "masterdata/ui/QckemuDlg.h"
#include "masterdata/ui/QckemuViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace opening;

// Drives the opening-balance dialogs and list views through their own widgets and checks the
// prompts collected by ScriptedPrompter, the text in the widgets and the rows in the store. init()
// empties the store first, so each test builds its own data with the small insert helpers. A modal
// editor is handled by whenOpen(), which has to be armed before the action that opens the dialog;
// its flag tells afterwards whether the dialog did open. markOpen() then puts the same screens
// into the state in which they must refuse edits.
class TestOpeningScreens : public QObject {
    Q_OBJECT
    TestDb db;
    // The dialogs and views are built without this connection, so a test that reads through it
    // sees what the screens really wrote to the store, not what they hold in memory.
    CAdoConn conn;

    // Runs `step` on the dialog of type Dlg that the next modal run opens.
    // Any other modal window is closed so that a wrong turn fails, not hangs.
    template <class Dlg>
    static void whenOpen(const std::function<void(Dlg*)>& step, bool* seen)
    {
        *seen = false;
        // A zero timer fires only when an event loop runs, which is the nested loop of the
        // dialog's modal run. The caller's `seen` must outlive the timer. If no dialog opens, the
        // timer stays pending and the test has to let it run before it returns.
        QTimer::singleShot(0, [step, seen] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* dlg = qobject_cast<Dlg*>(w)) {
                *seen = true;
                // A step that saves closes the dialog itself. One that only looks, is refused, or
                // returns early from a failed QCOMPARE leaves it visible, and the reject below
                // ends the modal run.
                step(dlg);
                if (dlg->isVisible())
                    dlg->reject();
            } else if (auto* other = qobject_cast<QDialog*>(w)) {
                // `seen` stays false here, so the caller's QVERIFY(seen) reports the wrong window.
                other->reject();
            }
        });
    }

    // Returns the new key. How many warehouses a test creates matters: with one, the stock list
    // can edit at once; with two and none chosen, it refuses.
    qint64 warehouse(const QString& name)
    {
        return conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", name}, {"tel", ""}, {"dizhi", ""}, {"shibie", ""}}, "ckid");
    }
    // Call it once per test and share the id, since a second call inserts a second category of the
    // same name.
    qint64 category()
    {
        return conn.Insert("dian.lei", {{"userid", 1}, {"jishu", 1}, {"suoyin", 0}, {"lei", QStringLiteral("食品")},
                                        {"xulie", "/1"}, {"quan", QStringLiteral(" 食品")}}, "leiid");
    }
    // A product with its opening row, listed under category `leiid`.
    qint64 product(const QString& name, qint64 leiid, qint64* qckcid)
    {
        // The product goes in first because its opening row needs the spid. The figures start at
        // zero, the spid is returned and the opening row's key goes out through qckcid, which must
        // not be null.
        const qint64 spid = conn.Insert("dian.shangpin", {{"userid", 1}, {"spming", name}, {"leiid", leiid}}, "spid");
        *qckcid = conn.Insert("dian.qckucun", {{"userid", 1}, {"spid", spid}, {"kucun", 0}, {"jia", 0}, {"zonge", 0}}, "qckcid");
        return spid;
    }
    // The statement must contain :id. Its :userid is not bound here and has to resolve to 1 to
    // match the rows inserted above. A null or non-numeric result reads as 0.0, so a comparison
    // with 0.0 alone does not prove that a row exists.
    double value(const QString& sql, qint64 id)
    {
        return conn.Scalar(Sql(sql).bind("id", id)).toDouble();
    }
    // The column is the model's number, not the place among the titles in listColumns_data(): the
    // stock quantity is the tenth title there but model column 11, and the total is the twelfth
    // but column 13. An index out of range yields an empty string, so a wrong number shows up as a
    // failed comparison.
    QString cell(CListFrame* f, int row, int column)
    {
        f->waitForCount();  // the totals row comes after the page
        return f->grid()->model()->index(row, column).data().toString();
    }
    // Writes the opened mark directly, so a test needs neither products nor the dialog to reach
    // the refusing state. A failed QVERIFY leaves only this helper; the calling test goes on.
    void markOpen() { QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("开")}}, "id") > 0); }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The folder is taken from db, so this has to follow the setup above.
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test runs this before every row of a data-driven test too, so rows cannot see each
    // other's data.
    void init() { masterfixture::emptyStoreForOpening(); }

    // "开账" with no product is refused and closes as cancelled; with a
    // product it opens the books once; the second run is refused.
    void openingTheBooks()
    {
        // OnOK() is called directly, without a modal run. Each attempt gets a new dialog in its
        // own scope, and the messages are cleared in between so that each comparison sees one
        // attempt alone.
        ScriptedPrompter prompter;
        {
            CKaizhangDlg dlg;
            dlg.OnOK();
            QCOMPARE(prompter.messages, QStringList{kNoProducts});
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(!books::areOpen(conn));
        }
        const qint64 ck = warehouse(QStringLiteral("总仓"));
        qint64 qckcid = 0;
        const qint64 spid = product(QStringLiteral("苹果"), category(), &qckcid);
        // The figures are quantity, unit cost and total: 4 at 2.5 makes 10. The quantity is looked
        // for again after the opening.
        QVERIFY(saveStock(conn, qckcid, spid, ck, {"4", "2.5", "10"}));
        prompter.clear();
        {
            CKaizhangDlg dlg;
            dlg.OnOK();
            QCOMPARE(prompter.messages, QStringList{kOpened});
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QVERIFY(books::areOpen(conn));
        // Opening the books must leave the opening quantity of 4 in ckkucun.
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun WHERE spid=:id AND userid=:userid", spid), 4.0);
        prompter.clear();
        {
            CKaizhangDlg dlg;
            dlg.OnOK();
            QCOMPARE(prompter.messages, QStringList{kAlreadyOpen});
            // Unlike the refusal for want of products, this one closes as accepted: the books are
            // open, which is what the caller wanted to know.
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        // One row after two runs proves that the refused run did not add a second mark.
        QCOMPARE(masterfixture::count("dian.kaizhang", "userid=1"), 1);
    }

    // The dialog tests its right itself, whoever opened it.
    void openingNeedsTheRight()
    {
        masterfixture::signIn(QStringLiteral("一般用户"));
        ScriptedPrompter prompter;
        qint64 qckcid = 0;
        // With a product present, the missing right is the only reason left for a refusal.
        product(QStringLiteral("苹果"), category(), &qckcid);
        CKaizhangDlg dlg;
        dlg.OnOK();
        QCOMPARE(prompter.messages, QStringList{rights::kRefusal});
        QVERIFY(!books::areOpen(conn));
    }

    // Quantity and unit cost give the total; the total gives the unit cost;
    // the quantity is never computed.
    void editorLinksFiguresAsTyped()
    {
        ScriptedPrompter prompter;
        CQcKucunDlg dlg;
        dlg.show();
        dlg.priceEdit()->clear();
        // keyClicks sends one character at a time, so the linked fields are recomputed after each
        // key and must not disturb the field being typed in.
        QTest::keyClicks(dlg.priceEdit(), "2.5");
        dlg.quantityEdit()->clear();
        QTest::keyClicks(dlg.quantityEdit(), "3");
        // 3 at 2.5 gives 7.5, although the price was entered before the quantity.
        QCOMPARE(dlg.amountEdit()->text(), QStringLiteral("7.5"));
        dlg.amountEdit()->clear();
        QTest::keyClicks(dlg.amountEdit(), "10");
        // 10 / 3 is shown with 15 significant digits. The rounded unit cost must not be multiplied
        // back, or the typed total of 10 would change; the two checks below guard that.
        QCOMPARE(dlg.priceEdit()->text(), QStringLiteral("3.33333333333333"));
        QCOMPARE(dlg.quantityEdit()->text(), QStringLiteral("3"));
        QCOMPARE(dlg.amountEdit()->text(), QStringLiteral("10"));
        // With the quantity blank there is nothing to divide by, and the unit cost must come out
        // as a plain 0 instead of an infinite or invalid number.
        dlg.quantityEdit()->clear();
        QTest::keyClicks(dlg.amountEdit(), "0");
        QCOMPARE(dlg.priceEdit()->text(), QStringLiteral("0"));
    }

    // A new product's dialog starts from the figures of the product entered
    // before it while "自动获得上次数据" is ticked, and at 1, 0, 0 after.
    void lastFiguresSwitch()
    {
        ScriptedPrompter prompter;
        warehouse(QStringLiteral("总仓"));
        const qint64 leiid = category();
        qint64 first = 0, second = 0;
        const qint64 spid = product(QStringLiteral("苹果"), leiid, &first);
        // 6 at 1.5 makes 9. These are the figures that the second product's dialog must offer once
        // the box is ticked.
        QVERIFY(saveStock(conn, first, spid, 0, {"6", "1.5", "9"}));
        product(QStringLiteral("香蕉"), leiid, &second);
        bool seen = false;
        whenOpen<CQcKucunDlg>([](CQcKucunDlg* dlg) {
            // The box starts unticked, so the dialog shows the default quantity of 1. The click
            // replaces the figures at once, without a save or a reopening.
            QVERIFY(!dlg->autoLastBox()->isChecked());
            QCOMPARE(dlg->quantityEdit()->text(), QStringLiteral("1"));
            dlg->autoLastBox()->click();
            QCOMPARE(dlg->quantityEdit()->text(), QStringLiteral("6"));
            QCOMPARE(dlg->amountEdit()->text(), QStringLiteral("9"));
        }, &seen);
        {
            CQcKucunDlg dlg;
            dlg.m_strQckcid = QString::number(second);
            QCOMPARE(dlg.DoModal(), int(QDialog::Rejected));  // cancelled: the switch stays
        }
        QVERIFY(seen);
        // Read back from the store, which shows that the click itself wrote the switch, as OnOK()
        // never ran.
        QVERIFY(lastRecordSwitch(conn));
        // whenOpen() resets `seen`, so the flag can serve again. This time the last figures must
        // be there from the start, and unticking must bring back the defaults.
        whenOpen<CQcKucunDlg>([](CQcKucunDlg* dlg) {
            QVERIFY(dlg->autoLastBox()->isChecked());
            QCOMPARE(dlg->priceEdit()->text(), QStringLiteral("1.5"));
            dlg->autoLastBox()->click();
            QCOMPARE(dlg->quantityEdit()->text(), QStringLiteral("1"));
            QCOMPARE(dlg->priceEdit()->text(), QStringLiteral("0"));
        }, &seen);
        {
            CQcKucunDlg dlg;
            dlg.m_strQckcid = QString::number(second);
            dlg.DoModal();
        }
        QVERIFY(seen);
        QVERIFY(!lastRecordSwitch(conn));
    }

    // The three lists' titles and where their cells stand, as the user sees
    // them (an item number 10023 at the right, as a plain grid puts a
    // number; the product code and a partner's phone number at the left).
    void listColumns_data()
    {
        // Each expected entry is a title, a colon and a letter for the alignment: C centred, L
        // left, R right. The whole list is compared, so the order and number of columns count as
        // well.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("stock") << "stock"
                               << QStringList{"序号:C", "商品名称:L", "商品编码:L", "货号:R",     "类别:C",     "辅助类别:C",
                                              "规格:C", "产地:C",     "单位:C",     "商品库存:C", "进货均价:C", "商品总价:C"};
        QTest::newRow("partners") << "partners"
                                  << QStringList{"序号:C",     "名称:L",     "类别:C",         "联系电话:L",
                                                 "联系地址:L", "期初应收:C", "期初应付:C", "期初应收到账:C",
                                                 "期初应付到账:C"};
        QTest::newRow("income") << "income" << QStringList{"序号:C", "类别:C", "编号:C", "科目:L", "金额:C", "备注:L"};
        // The income and expense lists differ only in their second title, 类别 against 属性.
        QTest::newRow("expense") << "expense" << QStringList{"序号:C", "属性:C", "编号:C", "科目:L", "金额:C", "备注:L"};
    }
    void listColumns()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, columns);
        // The data for all the screens is inserted in every run, whichever one is built, so each
        // list has a row to take its alignment from.
        qint64 qckcid = 0;
        const qint64 spid = product(QStringLiteral("苹果"), category(), &qckcid);
        // Both values consist of digits only, yet the item number is expected at the right and the
        // product code at the left, so alignment cannot follow from the text alone.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET huohao='10023', bianma='20001' WHERE spid=:spid AND userid=:userid")
                                    .bind("spid", spid)));
        const qint64 dwid = conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "P"}, {"lei", QStringLiteral("客户")},
                                                         {"tel", "13800138000"}}, "dwid");
        QVERIFY(conn.Insert("dian.qcdanwei", {{"userid", 1}, {"dwid", dwid}, {"yshou", 7}, {"yfu", 0}}, "qcysfid") > 0);
        // One account of each kind, so that the income list and the expense list both have a row.
        for (const QString& lei : {QStringLiteral("收入"), QStringLiteral("支出")}) {
            const qint64 kmid = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", lei}, {"bianhao", lei}, {"kemu", lei},
                                                           {"shuxing", QStringLiteral("应收")}}, "kmid");
            QVERIFY(kmid > 0);
            QVERIFY(conn.Insert("dian.qckemu", {{"userid", 1}, {"kmid", kmid}, {"jine", 0}}, "qckmid") > 0);
        }
        // Owns the view until the test ends. The frame is fetched through the typed pointer first,
        // as QWidget has no frame().
        std::unique_ptr<QWidget> view;
        CListFrame* f = nullptr;
        if (screen == "stock") {
            auto* v = new CQcKucunView;
            f = v->frame();
            view.reset(v);
        } else if (screen == "partners") {
            auto* v = new CQcdanweiView;
            f = v->frame();
            view.reset(v);
        } else {
            // The conditional operator needs one common type, so one branch is cast to the base
            // class and the other converts to it.
            auto* v = screen == "income" ? static_cast<CQckemuView*>(new CQcshoukemuView) : new CQcfukemuView;
            f = v->frame();
            view.reset(v);
        }
        QCOMPARE(uitest::gridColumns(f->grid()), columns);
    }

    // From the list: the editor of the chosen product in the only warehouse,
    // its save shown in the row and in the page subtotal and grand total.
    void stockListEditsThroughTheEditor()
    {
        ScriptedPrompter prompter;
        const qint64 ck = warehouse(QStringLiteral("总仓"));
        const qint64 leiid = category();
        qint64 qckcid = 0, other = 0;
        const qint64 spid = product(QStringLiteral("苹果"), leiid, &qckcid);
        const qint64 spid2 = product(QStringLiteral("香蕉"), leiid, &other);
        // The second product brings 1 at 5, so that the subtotal and total below differ from the
        // edited row.
        QVERIFY(saveStock(conn, other, spid2, ck, {"1", "5", "5"}));
        CQcKucunView view;
        CListFrame* f = view.frame();
        QCOMPARE(f->grid()->model()->rowCount(), 4);  // two products, subtotal, total
        QCOMPARE(cell(f, 2, 0), QStringLiteral("  小计:"));
        QCOMPARE(cell(f, 3, 0), QStringLiteral("  总计:"));
        // Chooses the first product; the editor works on the grid's current row.
        f->grid()->setCurrentIndex(f->grid()->model()->index(0, 3));
        bool seen = false;
        whenOpen<CQcKucunDlg>([](CQcKucunDlg* dlg) {
            // Opened from the list, the editor already has its warehouse, the box for the last
            // figures is disabled, and the quantity is the stored 0 instead of the default 1.
            QCOMPARE(dlg->m_strCangku, QStringLiteral("总仓"));
            QVERIFY(!dlg->autoLastBox()->isEnabled());
            QCOMPARE(dlg->quantityEdit()->text(), QStringLiteral("0"));
            dlg->quantityEdit()->clear();
            QTest::keyClicks(dlg->quantityEdit(), "3");
            dlg->priceEdit()->clear();
            QTest::keyClicks(dlg->priceEdit(), "2.5");
            dlg->OnOK();
        }, &seen);
        // Does not return until the dialog has closed, so the step above has run by the time
        // `seen` is tested.
        view.OnEditOpening();
        QVERIFY(seen);
        QCOMPARE(prompter.messages, QStringList{});
        // The test chose no warehouse; the view settled on the only one there is.
        QCOMPARE(view.warehouse(), ck);
        // The save reaches two tables: the row in qcckkucun holds the total, 3 x 2.5 = 7.5, and
        // the product's own row in qckucun takes the quantity.
        QCOMPARE(value("SELECT zonge FROM dian.qcckkucun WHERE spid=:id AND userid=:userid", spid), 7.5);
        QCOMPARE(value("SELECT kucun FROM dian.qckucun WHERE qckcid=:id AND userid=:userid", qckcid), 3.0);
        QCOMPARE(cell(f, 0, 11), QStringLiteral("3"));
        // The page's quantities are 3 + 1 = 4, and the totals 7.5 + 5 = 12.50. The grid must have
        // been refreshed after the save for these to show.
        QCOMPARE(cell(f, 2, 11), QStringLiteral("4"));
        QCOMPARE(cell(f, 3, 13), QStringLiteral("12.50"));
        // The first entry comes from the saveStock() call that prepared the data, the second from
        // the editor.
        QCOMPARE(masterfixture::logTexts(), QStringList({kLogStock, kLogStock}));
    }

    // With two warehouses and none chosen, the list cannot tell where the figures belong and must
    // say so without opening the editor.
    void stockListRefusals()
    {
        ScriptedPrompter prompter;
        warehouse(QStringLiteral("一仓"));
        warehouse(QStringLiteral("二仓"));
        qint64 qckcid = 0;
        product(QStringLiteral("苹果"), category(), &qckcid);
        CQcKucunView view;
        bool seen = false;
        whenOpen<CQcKucunDlg>([](CQcKucunDlg*) {}, &seen);
        view.OnEditOpening();
        QVERIFY(!seen);
        QCOMPARE(prompter.messages, QStringList{openinglists::kChooseWarehouse});
        QCOMPARE(view.warehouseLabel()->text(), openinglists::kAllWarehouses);

        // Still no warehouse is chosen, yet the only message is now the frozen one: the test for
        // open books comes before the one for the warehouse.
        markOpen();
        prompter.clear();
        view.OnEditOpening();
        QVERIFY(!seen);
        QCOMPARE(prompter.messages, QStringList{kStockFrozen});
        // Runs the pending timer while `seen` still exists. Left pending, it would write through a
        // dangling pointer or close a dialog of the next test.
        QCoreApplication::processEvents();  // the unused guard of whenOpen
    }

    // A customer's pair is the receivable, anyone else's the payable; both
    // go into the opening row and the partner's current balances.
    void partnerListEditsThePairOfItsKind_data()
    {
        // amountColumn is the side that the dialog edits for this kind, otherColumn the one it
        // must leave alone. The settled column is the amount's name with a d added, as in yshou
        // and yshoud.
        QTest::addColumn<QString>("lei");
        QTest::addColumn<QString>("amountLabel");
        QTest::addColumn<QString>("settledLabel");
        QTest::addColumn<QString>("amountColumn");
        QTest::addColumn<QString>("otherColumn");
        QTest::newRow("customer") << QStringLiteral("客户") << QStringLiteral("应收款:") << QStringLiteral("收款到账:")
                                  << "yshou" << "yfu";
        QTest::newRow("supplier") << QStringLiteral("供货商") << QStringLiteral("应付款:") << QStringLiteral("付款到账:")
                                  << "yfu" << "yshou";
    }
    void partnerListEditsThePairOfItsKind()
    {
        QFETCH(QString, lei);
        QFETCH(QString, amountLabel);
        QFETCH(QString, settledLabel);
        QFETCH(QString, amountColumn);
        QFETCH(QString, otherColumn);
        ScriptedPrompter prompter;
        // Both sides start at 7, so a write to the wrong side shows as a changed value.
        const qint64 dwid = conn.Insert("dian.danwei", {{"userid", 1}, {"danwei", "P"}, {"lei", lei}, {"yshou", 7}, {"yfu", 7}}, "dwid");
        QVERIFY(conn.Insert("dian.qcdanwei", {{"userid", 1}, {"dwid", dwid}, {"yshou", 7}, {"yfu", 7}}, "qcysfid") > 0);
        CQcdanweiView view;
        bool seen = false;
        // Capturing by reference is sound because the step runs inside OnEditOpening(), while the
        // test's variables are alive.
        whenOpen<CQcdanweiDlg>([&](CQcdanweiDlg* dlg) {
            QCOMPARE(dlg->amountLabel()->text(), amountLabel);
            QCOMPARE(dlg->settledLabel()->text(), settledLabel);
            QCOMPARE(dlg->amountEdit()->text(), QStringLiteral("7"));
            dlg->amountEdit()->setText("600");
            // A blank settled amount must be stored as 0, not refused.
            dlg->settledEdit()->clear();
            dlg->OnOK();
        }, &seen);
        view.OnEditOpening();  // nothing chosen: the first partner
        QVERIFY(seen);
        // For a customer the loop expects yshou 600, yshoud 0 and yfu still 7, in the opening row
        // and in the partner's own row alike.
        for (const QString table : {"qcdanwei", "danwei"}) {
            const QString where = QStringLiteral(" FROM dian.%1 WHERE dwid=:id AND userid=:userid").arg(table);
            QCOMPARE(value("SELECT " + amountColumn + where, dwid), 600.0);
            QCOMPARE(value("SELECT " + amountColumn + "d" + where, dwid), 0.0);
            QCOMPARE(value("SELECT " + otherColumn + where, dwid), 7.0);
        }
        // One partner fills row 0, so the subtotal stands in row 1.
        QCOMPARE(cell(view.frame(), 1, 0), QStringLiteral("  小计:"));
        QCOMPARE(masterfixture::logTexts(), QStringList{kLogPartner});

        markOpen();
        prompter.clear();
        view.OnEditOpening();
        QCOMPARE(prompter.messages, QStringList{kPartnersFrozen});
    }

    // Both account lists: a write-off account's amount is kept negative;
    // once the books are open both refuse with the same text.
    void accountListsEditAndRefuse_data()
    {
        QTest::addColumn<bool>("income");
        QTest::newRow("income") << true;
        QTest::newRow("expense") << false;
    }
    void accountListsEditAndRefuse()
    {
        QFETCH(bool, income);
        ScriptedPrompter prompter;
        // The shuxing value marks a write-off account (冲账), and that is what turns the sign of the
        // amount.
        const qint64 kmid = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", income ? QStringLiteral("收入") : QStringLiteral("支出")},
                                                       {"bianhao", "K1"}, {"kemu", "K"},
                                                       {"shuxing", income ? QStringLiteral("收入冲账") : QStringLiteral("支出冲账")}}, "kmid");
        QVERIFY(conn.Insert("dian.qckemu", {{"userid", 1}, {"kmid", kmid}, {"jine", 0}}, "qckmid") > 0);
        std::unique_ptr<CQckemuView> view(income ? static_cast<CQckemuView*>(new CQcshoukemuView)
                                                 : static_cast<CQckemuView*>(new CQcfukemuView));
        // The title shows that the intended subclass was built, as the test holds only the base
        // pointer.
        QCOMPARE(view->windowTitle(), income ? QStringLiteral("期初收入信息") : QStringLiteral("期初支出信息"));
        bool seen = false;
        whenOpen<CQckemuDlg>([](CQckemuDlg* dlg) {
            // Typed as a positive 150.00; the dialog must store -150 without the user entering a
            // sign.
            dlg->amountEdit()->setText("150.00");
            dlg->OnOK();
        }, &seen);
        view->OnEditOpening();
        QVERIFY(seen);
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE kmid=:id AND userid=:userid", kmid), -150.0);
        QCOMPARE(cell(view->frame(), 0, 6), QStringLiteral("-150"));
        // These lists end in one total row, 合计, where the stock list has a subtotal and a total.
        QCOMPARE(cell(view->frame(), 1, 0), QStringLiteral("  合计:"));
        QCOMPARE(cell(view->frame(), 1, 6), QStringLiteral("-150"));

        markOpen();
        prompter.clear();
        // The step is empty because no dialog may open now; `seen` staying false is the check.
        whenOpen<CQckemuDlg>([](CQckemuDlg*) {}, &seen);
        view->OnEditOpening();
        QVERIFY(!seen);
        QCOMPARE(prompter.messages, QStringList{kStockFrozen});
        // The amount saved before the books were opened is unchanged by the refused edit.
        QCOMPARE(value("SELECT jine FROM dian.qckemu WHERE kmid=:id AND userid=:userid", kmid), -150.0);
        // Lets the unused timer fire while `seen` is alive.
        QCoreApplication::processEvents();
    }
};

// The tests build real widgets, so they need the main with a GUI. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
MIRL_TEST_MAIN(TestOpeningScreens)
#include "tst_openingscreens.moc"
