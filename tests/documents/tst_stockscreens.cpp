// The stock documents entered through their screens: warehouses chosen with
// 查询, a product found by Enter, the quantity typed into the grid, and 确定;
// the loss and overflow reports are one screen with their own texts,
// Enter in their note adding no line break and a search that finds nothing
// still counting as an entry; a
// stocktaking counted by code entries and in the grid, filtered to its
// differences, or imported from a text file.
#include "DocFixture.h"
#include "ScreenDriver.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/Messages.h"
#include "documents/ui/DanpandianView.h"
#include "documents/ui/DiaoboDanView.h"
#include "documents/ui/SunyiViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

namespace {
// A new loss (or overflow) report on its screen, shown.
std::unique_ptr<CDocumentEditor> newLossOrOverflow(bool loss)
{
    // Both reports are handled through the base CDocumentEditor, so one test body can drive
    // either; only the constructed class differs.
    std::unique_ptr<CDocumentEditor> v;
    if (loss)
        v = std::make_unique<CBaosunDanView>();
    else
        v = std::make_unique<CDanBaoyiView>();
    // The update is called by hand here, as in the tests that build their view directly: it runs
    // once, after show(), and the tests read number, fields and labels only afterwards.
    v->show();
    v->OnInitialUpdate();
    return v;
}
}

// Each test drives one stock screen as a user would, then reads the database to see what the
// posting wrote. The tests share only db; init() sets the starting stock again before every run,
// so the expected figures start from 10 pieces at 5. A ScriptedPrompter takes the messages and
// questions, and its answers have to be queued before the click that asks.
class TestStockScreens : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test calls this before every test function and also before each data row, so the loss run
    // cannot leave its stock to the overflow run.
    void init()
    {
        seedStore();
        // 10 pieces at 5 make 50. The same figures go into the total and into the first
        // warehouse's row below, so a posting that changes both must leave them equal.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 5, 50)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 5, 50)")
                         .arg(ids().product).arg(ids().warehouse)));
    }

    // Moves 4 of the 10 pieces from the first warehouse to the second: the receiving warehouse
    // must show 4 while the total stays at 10.
    void transferThroughItsScreen()
    {
        // Declared before the view, so it is destroyed after it and outlasts whatever the screen
        // may still ask while closing.
        ScriptedPrompter p;
        CDiaoboDanView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const QStringList labels = visibleLabels(&v);
        for (const char* l : {"发货仓库:", "收货仓库:", "经手人:", "***小提示,选中列表数据,对调拨数量,单价进行修改,并可按\"Delete\"键删除"})
            QVERIFY2(labels.contains(QString::fromUtf8(l)), l);
        QVERIFY(!v.partnerEdit()->isVisibleTo(&v));
        QCOMPARE(v.handlerEdit()->text(), QStringLiteral("张三"));
        // The date part of the number is left out of the check; -001 is the first document, and
        // the posting below must move the screen on to -002.
        QVERIFY(v.numberEdit()->text().startsWith("DB-") && v.numberEdit()->text().endsWith("-001"));
        // 查询 serves the sending warehouse first.
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Warehouse);

        QString kind;
        // The choice is prepared before the click, because the pick list opens inside the click
        // and the test gets control back only once it is closed. The kind of list that opened
        // comes back in kind.
        pickRow(ids().warehouse, &kind);
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择仓库"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        // Clicking a field makes it the active one, and the active field decides what 查询 looks up:
        // the same button that served the sending warehouse now fills the receiving one.
        click(v.warehouse2Edit());
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Warehouse2);
        pickRow(ids().warehouse2);
        click(v.queryButton());
        QCOMPARE(v.warehouse2Edit()->text(), QStringLiteral("分仓"));

        // The product pick list shows the stock of every warehouse.
        click(v.searchEdit());
        QString ckid;
        // The warehouse id is copied while the dialog is open, and the dialog is then rejected so
        // that no product reaches the grid. The first row is still free for the search that
        // follows.
        answerPicker([&ckid](CXuanzeDlg* d) {
            ckid = d->m_strCkid;
            d->reject();
        });
        click(v.queryButton());
        QCOMPARE(ckid, QStringLiteral("0"));
        // Part of the name is enough: 可 finds 可乐, and Enter puts it straight into the first row
        // without a pick list.
        uitest::typeText(v.searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QStringLiteral("可乐"));
        typeCell(v.grid(), 0, v.columnOf("shu"), "4");
        typeCell(v.grid(), 0, v.columnOf("jia"), "5");
        // 4 x 5 = 20. The comparison is retried because the totals may follow the edit only after
        // events have been processed.
        QTRY_COMPARE(v.totals()->item(0, v.columnOf("jine"))->text(), QStringLiteral("20"));

        // Read before confirming: a successful posting starts the next document, and the field
        // then shows that one's number.
        const QString number = v.numberEdit()->text();
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        // Refusals would arrive as messages and the print offer as a question, so an empty message
        // list shows that nothing stopped the posting. The joined text tells what did if it fails.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("调拨单过账成功!是否打印单据?")});
        // One line with both warehouses, the amount 4 x 5 = 20 and the posted mark 过.
        QCOMPARE(count("dian.djdiaobo", QStringLiteral("bianhao='%1' AND shu=4 AND jine=20 AND guozang='过' AND ckid1=%2 AND ckid2=%3")
                                            .arg(number).arg(ids().warehouse).arg(ids().warehouse2)),
                 1);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE ckid=%1").arg(ids().warehouse2)), 4.0);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 10.0);
        // Ready for the next transfer: both warehouses kept, 查询 at the sending one.
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        // An empty name in the first row shows that the posted lines have left the grid.
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QString());
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        QCOMPARE(v.warehouse2Edit()->text(), QStringLiteral("分仓"));
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Warehouse);
        QCOMPARE(invariantFault(), QString());
    }

    void lossAndOverflowThroughTheirScreens_data()
    {
        QTest::addColumn<bool>("loss");
        QTest::newRow("报损单") << true;
        QTest::newRow("报溢单") << false;
    }
    // Runs the same steps for both reports. The noun goes into the expected labels, messages and
    // the stored kind, and loss decides the number prefix and the direction of the stock change.
    void lossAndOverflowThroughTheirScreens()
    {
        QFETCH(bool, loss);
        const QString noun = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
        ScriptedPrompter p;
        std::unique_ptr<CDocumentEditor> v = newLossOrOverflow(loss);
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QStringList labels = visibleLabels(v.get());
        QVERIFY(labels.contains(noun + QStringLiteral("仓库:")));
        QVERIFY(labels.contains(QStringLiteral("***小提示,选中列表数据,对") + noun + QStringLiteral("数量,单价进行修改,并可按\"Delete\"键删除")));
        QVERIFY(!v->partnerEdit()->isVisibleTo(v.get()));
        QVERIFY(!v->warehouse2Edit()->isVisibleTo(v.get()));
        QVERIFY(v->numberEdit()->text().startsWith(loss ? "BS-" : "BY-"));
        QCOMPARE(v->saveAsButton()->text(), QStringLiteral("保存为草稿"));
        QCOMPARE(v->activeField(), CDocumentEditor::Active::Warehouse);

        // Nothing typed yet: the kind's own no-lines text, the form kept.
        v->warehouseEdit()->setText(QStringLiteral("总仓"));
        // With the warehouse filled in, the missing lines are what the confirmation reports. For a
        // loss the text reads 没有可报损的商品信息!
        QTest::mouseClick(v->confirmButton(), Qt::LeftButton);
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有可") + noun + QStringLiteral("的商品信息!")});
        // Later checks compare the whole list of messages, so the expected refusal has to be
        // dropped first.
        p.clear();

        // Emptied so that the name checked below can only come from the pick list, not from the
        // text set above.
        v->warehouseEdit()->clear();
        pickRow(ids().warehouse);
        click(v->queryButton());
        QCOMPARE(v->warehouseEdit()->text(), QStringLiteral("总仓"));
        click(v->searchEdit());
        uitest::typeText(v->searchEdit(), QStringLiteral("可"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        QCOMPARE(v->grid()->item(0, v->columnOf("spming"))->text(), QStringLiteral("可乐"));
        typeCell(v->grid(), 0, v->columnOf("shu"), "2");
        typeCell(v->grid(), 0, v->columnOf("jia"), "5");
        const QString number = v->numberEdit()->text();
        p.answerNo();
        QTest::mouseClick(v->confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{noun + QStringLiteral("单过账成功!是否打印单据?")});
        // Both reports are stored in one table and told apart by lei, which is the noun followed
        // by 单. The amount is 2 x 5 = 10.
        QCOMPARE(count("dian.djbsby", QStringLiteral("bianhao='%1' AND lei='%2单' AND shu=2 AND jine=10 AND guozang='过'").arg(number, noun)), 1);
        // A loss takes 2 from 10 and leaves 8, an overflow adds 2 and gives 12; warehouse stock
        // and total must move together. The queries name no product because init() stocks just
        // one.
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), loss ? 8.0 : 12.0);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), loss ? 8.0 : 12.0);
        QVERIFY(v->numberEdit()->text().endsWith("-002"));
        QCOMPARE(v->warehouseEdit()->text(), QStringLiteral("总仓"));
        QCOMPARE(invariantFault(), QString());
    }

    // Enter in the note adds no line break; a search that finds nothing adds
    // no line but enables 保存为草稿 of a new report.
    void lossAndOverflowNoteAndEmptySearch()
    {
        // One prompter serves both reports, so the check at the end of each round also covers the
        // round before it.
        ScriptedPrompter p;
        for (bool loss : {true, false}) {
            std::unique_ptr<CDocumentEditor> v = newLossOrOverflow(loss);
            QVERIFY(QTest::qWaitForWindowExposed(v.get()));
            auto* note = v->findChild<QPlainTextEdit*>();
            QVERIFY(note);
            note->setFocus();
            uitest::typeText(note, QStringLiteral("破损"));
            // Qt gives the main Return key and the keypad Enter key different codes, so both are
            // pressed. The text typed afterwards must join the first part directly.
            QTest::keyClick(note, Qt::Key_Return);
            QTest::keyClick(note, Qt::Key_Enter);
            uitest::typeText(note, QStringLiteral("两箱"));
            QCOMPARE(note->toPlainText(), QStringLiteral("破损两箱"));

            // Checked before the search, as otherwise the enabled button below would prove
            // nothing.
            QVERIFY(!v->saveAsButton()->isEnabled());
            click(v->searchEdit());
            uitest::typeText(v->searchEdit(), QStringLiteral("无此商品"));
            QTest::keyClick(v->searchEdit(), Qt::Key_Return);
            QCOMPARE(v->session().document().productLines(), 0);
            QVERIFY(v->saveAsButton()->isEnabled());
            QVERIFY(p.shown.isEmpty());
        }
    }

    void stocktakingThroughItsScreen()
    {
        // Gives the product a known code, so that an entry such as 1001,8 can be read as code and
        // count.
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1001' WHERE spid=%1").arg(ids().product)));
        ScriptedPrompter p;
        CDanpandianView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const QStringList labels = visibleLabels(&v);
        for (const char* l : {"盘点仓库:", "经手人:", "***小提示,当设置批量盘点时,红色列表项表示编码有重复,或对应不止一个商品"})
            QVERIFY2(labels.contains(QString::fromUtf8(l)), l);
        QVERIFY(!v.partnerEdit()->isVisibleTo(&v));
        QVERIFY(v.numberEdit()->text().startsWith("PD-"));
        QCOMPARE(v.saveAsButton()->text(), QStringLiteral("保存为草稿"));

        // No line before the warehouse is known.
        v.warehouseEdit()->clear();
        click(v.searchEdit());
        uitest::typeText(v.searchEdit(), QStringLiteral("1001,8"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(p.messages, QStringList{QStringLiteral("请先填写或选择仓库信息!")});
        // The refusal also moves the active field to the warehouse, which is why 查询 below opens
        // the warehouse list without a click on that field first.
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Warehouse);
        p.clear();
        pickRow(ids().warehouse);
        click(v.queryButton());
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));

        click(v.searchEdit());
        // Removes anything the refused entry may have left, since typing would add to it.
        v.searchEdit()->clear();
        uitest::typeText(v.searchEdit(), QStringLiteral("1001,8"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(cell(v, 0, "spming"), QStringLiteral("可乐"));
        // The booked quantity is the 10 from init(); the 8 beside it comes from the entry after
        // the comma.
        QCOMPARE(cell(v, 0, "book"), QStringLiteral("10"));
        QCOMPARE(cell(v, 0, "shu"), QStringLiteral("8"));
        // The warehouse stays while the document holds lines.
        QVERIFY(!v.warehouseEdit()->isEnabled());
        // A second product found by its name, counted as booked.
        v.searchEdit()->clear();
        uitest::typeText(v.searchEdit(), QStringLiteral("雪碧"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(cell(v, 1, "spming"), QStringLiteral("雪碧"));
        QCOMPARE(cell(v, 1, "gain"), QStringLiteral("0"));

        // The count typed in the grid gives the gains; the computed cells refuse an edit.
        typeCell(v.grid(), 0, v.columnOf("shu"), "7");
        // 7 counted against 10 booked gives -3. At 5 each the booked amount is 50, the counted one
        // 35 and the difference -15; the second line adds nothing to the total because its gain is
        // 0.
        QTRY_COMPARE(cell(v, 0, "gain"), QStringLiteral("-3"));
        QCOMPARE(cell(v, 0, "bookAmount"), QStringLiteral("50"));
        QCOMPARE(cell(v, 0, "jine"), QStringLiteral("35"));
        QCOMPARE(cell(v, 0, "amountGain"), QStringLiteral("-15"));
        QCOMPARE(v.totals()->item(0, v.columnOf("amountGain"))->text(), QStringLiteral("-15"));
        for (const char* f : {"book", "gain", "bookAmount", "jine", "amountGain"}) {
            // Cleared in every round, so that each computed column has to give its own refusal
            // rather than pass on an earlier one.
            p.clear();
            v.OnDblClickGrid(0, v.columnOf(QLatin1String(f)));
            QCOMPARE(p.messages, QStringList{QStringLiteral("盘点单据中库存数量、金额及盈亏由系统自动计算不能手动修改!")});
        }
        p.clear();

        // Only the line whose count differs stays.
        p.answerYes();
        // The filter asks first, so the yes is queued above. 可乐 stays with its -3, while 雪碧, whose
        // gain is 0, leaves the grid.
        click(v.filterButton());
        QCOMPARE(p.questions, QStringList{QStringLiteral("系统将自动选出盘点数量与库存数量不符的信息,是否继续?")});
        QCOMPARE(cell(v, 0, "spming"), QStringLiteral("可乐"));
        QCOMPARE(cell(v, 1, "spming"), QString());

        const QString number = v.numberEdit()->text();
        p.clear();
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("盘点单过账成功!是否打印单据?")});
        // shu1 and jine1 hold the booked 10 and 50, shu2 and jine2 the counted 7 and 35.
        QCOMPARE(count("dian.djpandian", QStringLiteral("bianhao='%1' AND shu1=10 AND shu2=7 AND jine1=50 AND jine2=35 AND guozang='过'")
                                             .arg(number)),
                 1);
        // Counted without a condition: the line removed by the filter must not have been written
        // either.
        QCOMPARE(count("dian.djpandian"), 1);
        // Posting sets the stock to the count, so the warehouse holds 7 and the total is worth 7 x
        // 5 = 35.
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), 7.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 35.0);
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        // The lock on the warehouse lasts only as long as there are lines, and the new document
        // has none.
        QVERIFY(v.warehouseEdit()->isEnabled());
        QCOMPARE(invariantFault(), QString());
    }

    // Imports a text file of codes and counts over a line typed before, then posts the result.
    void stocktakingImportedThroughItsScreen()
    {
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1001' WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET bianma='1002' WHERE spid=%1").arg(ids().product2)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counts.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two known codes and one, 9999, that no product has, each with its count after the comma.
        // The file is closed before the import so that the text is on disk when it is read.
        f.write("1001,6\r\n1002,2\r\n9999,1\r\n");
        f.close();
        ScriptedPrompter p;
        CDanpandianView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.importButton()->toolTip(), QStringLiteral("点此导入盘点数据"));
        QVERIFY(v.importButton()->isEnabled());
        v.warehouseEdit()->setText(QStringLiteral("总仓"));
        // A line typed before goes with the import.
        click(v.searchEdit());
        uitest::typeText(v.searchEdit(), QStringLiteral("1002,9"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(v.grid()->item(0, v.columnOf("shu"))->text(), QStringLiteral("9"));

        QString kind;
        // Set up before the click, because the import dialog runs inside it. The dialog is told to
        // read a text file, given the path and accepted.
        uitest::whenOpen<CDaoruDlg>([&](CDaoruDlg* d) {
            kind = d->m_strKind;
            d->txtRadio()->click();
            d->pathEdit()->setText(path);
            d->accept();
        });
        click(v.importButton());
        QCOMPARE(kind, QStringLiteral("pandian"));
        // The order matters: the skipped code is reported first, then the success. An unknown code
        // does not stop the other lines.
        QCOMPARE(p.messages, (QStringList{QStringLiteral("以下编码没有对应的商品,已跳过:9999"), QStringLiteral("数据导入成功!")}));
        QCOMPARE(p.captions.last(), QStringLiteral("完成信息"));
        QCOMPARE(cell(v, 0, "spming"), QStringLiteral("可乐"));
        QCOMPARE(cell(v, 0, "book"), QStringLiteral("10"));
        // 6 counted against 10 booked.
        QCOMPARE(cell(v, 0, "gain"), QStringLiteral("-4"));
        QCOMPARE(cell(v, 1, "spming"), QStringLiteral("雪碧"));
        // The 2 from the file, not the 9 typed earlier. The empty third row shows that neither the
        // old line nor the unknown code left one behind.
        QCOMPARE(cell(v, 1, "shu"), QStringLiteral("2"));
        QCOMPARE(cell(v, 2, "spming"), QString());
        QVERIFY(!v.warehouseEdit()->isEnabled());

        const QString number = v.numberEdit()->text();
        p.clear();
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        // Each imported line is posted under the same number, and the warehouse stock then equals
        // the counts in the file, 6 and 2.
        QCOMPARE(count("dian.djpandian", QStringLiteral("bianhao='%1' AND guozang='过'").arg(number)), 2);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE spid=%1").arg(ids().product)), 6.0);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE spid=%1").arg(ids().product2)), 2.0);
        QCOMPARE(invariantFault(), QString());
    }

    // A count file that cannot be read is refused under the program's title,
    // and the document keeps no line of it.
    void stocktakingImportOfAnUnreadableFile()
    {
        // The directory stays empty, so the path given below names a file that does not exist.
        QTemporaryDir dir;
        ScriptedPrompter p;
        CDanpandianView v;
        v.show();
        v.OnInitialUpdate();
        v.warehouseEdit()->setText(QStringLiteral("总仓"));
        uitest::whenOpen<CDaoruDlg>([&](CDaoruDlg* d) {
            d->txtRadio()->click();
            d->pathEdit()->setText(dir.filePath(QStringLiteral("none.txt")));
            d->accept();
        });
        click(v.importButton());
        // Each entry in shown is the caption, a bar and the text. Comparing the whole list also
        // rules out a success message after the refusal.
        QCOMPARE(p.shown, QStringList{prompt::kAppTitle + QLatin1Char('|') + doc::msg::kImportOpenFailed});
        QCOMPARE(cell(v, 0, "spming"), QString());
    }

    // The import writes the document's lines: refused without the right to operate the kind.
    void stocktakingImportNeedsTheRight()
    {
        grantRights({{QStringLiteral("盘点单"), 2}});
        ScriptedPrompter p;
        CDanpandianView v;
        v.show();
        v.OnInitialUpdate();
        v.warehouseEdit()->setText(QStringLiteral("总仓"));
        // The handler is called directly, so the check does not depend on the state of the import
        // button. The refusal has to come before the import dialog opens.
        QVERIFY(uitest::showsNoModal([&v] { v.OnImportCounts(); }));
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
MIRL_TEST_MAIN(TestStockScreens)
#include "tst_stockscreens.moc"
