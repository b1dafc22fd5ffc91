// A purchase receipt entered through the screen itself: typing the header,
// picking from the pick lists, searching the product, typing into the grid,
// and 确定; the quick purchase dialog; the shared document dialogs.
#include "DocFixture.h"
#include "app/MirlApp.h"
#include "documents/ui/DanJinView.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentGrid.h"
#include "ScreenDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace docfixture;

using namespace screendriver;

// The pick lists and prompts run modally and block the call that opens them, so a test arms its
// answer first, with answerPicker() or a zero timer, and then makes the click.
class TestPurchaseScreen : public QObject {
    Q_OBJECT
    TestDb db;

    // Puts a posted, fully paid document straight into the tables without touching stock or
    // balances, enough for showing it. The quantity must not be 0, as the price is the amount
    // divided by it: 30 / 3 = 10.
    static void postOne(const QString& number, double qty, double amount)
    {
        // arg() fills every place with the same number at once, so %8 serves the amount, the due
        // and the paid, and %3 both employee columns.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, "
                                    "ldshijian, ygid2, ygid3, beizhu, guozang) VALUES (1, '%1', '进货单', %2, %3, %4, %5, %6, %7, %8, "
                                    "%8, %8, '2024-05-01', %3, 0, '', '过')")
                         .arg(number).arg(ids().supplier).arg(ids().employee).arg(ids().warehouse).arg(ids().product)
                         .arg(qty).arg(amount / qty).arg(amount)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, beizhu) "
                                    "VALUES (1, '%1', %2, '进货单', %3, %3, 0, %4, %4, 0, '备注甲')")
                         .arg(number).arg(ids().supplier).arg(ids().employee).arg(amount)));
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Tests that confirm the partner pick list without choosing a row expect 供货商乙, the partner
    // added here after the seeding.
    void init()
    {
        seedStore();
        // A partner of the kind the supplier pick list shows.
        QVERIFY(exec("INSERT INTO dian.danwei (userid, danwei, lei, pinyin) VALUES (1, '供货商乙', '往来单位', 'GHSY')"));
    }

    void enterAndPostThroughTheScreen()
    {
        // The stock starts at 10 units worth 100, so that the receipt of 10 for 60 has to be
        // averaged in: 20 units, 160 in value, 8 each.
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 10, 100)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 10, 10, 100)")
                         .arg(ids().product).arg(ids().warehouse)));
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.handlerEdit()->text(), QStringLiteral("张三"));
        QVERIFY(v.numberEdit()->text().endsWith("-001"));
        // There is nothing to save while the grid is empty; the button comes alive with the first
        // product below.
        QVERIFY(!v.saveAsButton()->isEnabled());
        QVERIFY(v.importOrderButton()->isEnabled());  // a new document may take over an order

        // The supplier from its pick list, searched by what was typed.
        click(v.partnerEdit());
        // The active field decides which pick list 查询 opens, and a click into a field is what sets
        // it.
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Partner);
        typeText(v.partnerEdit(), QStringLiteral("供货商 乙"));
        QStringList kinds;
        answerPicker([&kinds, &v](CXuanzeDlg* d) {
            // The form shows the blank as %; the picker searches both words in order.
            kinds << d->m_strKind << v.partnerEdit()->text() << d->m_strSearch << QString::number(d->m_nCriteria);
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kinds, (QStringList{"选择单位", "供货商%乙", "供货商 乙", "11"}));
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("供货商乙"));

        // The warehouse from its pick list: 查询 now serves the warehouse field.
        v.warehouseEdit()->clear();
        click(v.warehouseEdit());
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Warehouse);
        QString kind;
        answerPicker([&kind](CXuanzeDlg* d) {
            kind = d->m_strKind;
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(kind, QStringLiteral("选择仓库"));
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));

        // One hit of the search goes straight onto the first line.
        click(v.searchEdit());
        typeText(v.searchEdit(), QStringLiteral("可"));
        // Return runs the search. A single hit needs no pick list and enters the line with
        // quantity 1.
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QStringLiteral("可乐"));
        QCOMPARE(v.grid()->item(0, v.columnOf("shu"))->text(), QStringLiteral("1"));
        QVERIFY(v.saveAsButton()->isEnabled());

        typeCell(v.grid(), 0, v.columnOf("shu"), "10");
        // The row may be brought up to date only once the event loop runs, so QTRY_COMPARE polls
        // for the result. The amount is still 0, as the line has no price yet.
        QTRY_COMPARE(v.grid()->item(0, v.columnOf("jine"))->text(), QStringLiteral("0"));
        // Quantity and amount together give the price, 60 / 10 = 6, which is why the quantity is
        // typed first.
        typeCell(v.grid(), 0, v.columnOf("jine"), "60");
        QTRY_COMPARE(v.grid()->item(0, v.columnOf("jia"))->text(), QStringLiteral("6"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("60"));
        QCOMPARE(v.paidEdit()->text(), QStringLiteral("60"));
        QCOMPARE(v.totals()->item(0, v.columnOf("shu"))->text(), QStringLiteral("10"));
        QCOMPARE(v.totals()->item(0, v.columnOf("jine"))->text(), QStringLiteral("60"));

        // Kept before 确定, because the form shows the next number after posting.
        const QString number = v.numberEdit()->text();
        // The answer has to be queued before the click, since the print question is asked while
        // the click is being handled.
        p.answerNo();
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.questions, QStringList{QStringLiteral("进货单过账成功!是否打印单据?")});
        QCOMPARE(count("dian.liushui", "bianhao='" + number + "' AND jine=60 AND jine2=60"), 1);
        // The partner's id is looked up by name because this partner was added in init() and is
        // not among ids().
        QCOMPARE(count("dian.djjintui", QStringLiteral("bianhao='%1' AND dwid=(SELECT dwid FROM dian.danwei WHERE danwei='供货商乙') "
                                                       "AND shu=10 AND jine=60 AND guozang='过'").arg(number)),
                 1);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 20.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 160.0);
        QCOMPARE(value("SELECT jia FROM dian.ckkucun"), 8.0);
        QCOMPARE(value("SELECT yfu FROM dian.danwei WHERE danwei='供货商乙'"), 60.0);
        // Ready for the next one: the supplier goes, handler and warehouse stay.
        QVERIFY(v.numberEdit()->text().endsWith("-002"));
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), QString());
        QCOMPARE(v.partnerEdit()->text(), QString());
        QCOMPARE(v.warehouseEdit()->text(), QStringLiteral("总仓"));
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Partner);
    }

    // By keys alone: the header field Tab reached is the one 查询 serves,
    // the next Tab goes to 查询 beside it and Space there opens that
    // field's pick list; Enter in a header field opens nothing.
    void queryServesTheFieldTabbedInto_data()
    {
        // The short field names are turned into widgets in the test, since the data rows are built
        // before any view exists.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("picker");
        QTest::newRow("supplier") << "partner" << "选择单位";
        QTest::newRow("handler") << "handler" << "选择经手人";
        QTest::newRow("warehouse") << "warehouse" << "选择仓库";
        QTest::newRow("product entry") << "search" << "选择商品";
    }
    void queryServesTheFieldTabbedInto()
    {
        QFETCH(QString, field);
        QFETCH(QString, picker);
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        // Keyboard focus exists only in the active window; a window that is merely exposed could
        // have no focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QLineEdit* target = field == "partner"     ? v.partnerEdit()
                            : field == "handler"   ? v.handlerEdit()
                            : field == "warehouse" ? v.warehouseEdit()
                                                   : v.searchEdit();
        // Shift+Tab back to the supplier first, then Tab on to the field.
        v.numberEdit()->setFocus();
        // The second condition ends the loop if the focus leaves the view or is lost, as
        // isAncestorOf() is false for a null pointer.
        while (QApplication::focusWidget() != v.partnerEdit() && v.isAncestorOf(QApplication::focusWidget()))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Partner);
        // The limit of 40 keeps an unreachable field from hanging the test; the check after the
        // loop reports it.
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        // The product entry is left out, because Return there starts the search.
        if (target != v.searchEdit()) {
            QTest::keyClick(target, Qt::Key_Return);
            QVERIFY(!QApplication::activeModalWidget());
        }
        // The button takes the focus, yet the active field must stay the one just left; otherwise
        // 查询 would open the wrong pick list.
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), v.queryButton());
        QCOMPARE(pickerOpenedByKeys(v.queryButton()), picker);
    }

    // Several products ticked in the pick list fill the next free lines; a
    // double-click on a product cell replaces that line's product.
    void productsFromThePickList()
    {
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        click(v.searchEdit());
        QCOMPARE(v.activeField(), CDocumentEditor::Active::Search);
        // The starting text differs from the empty mode expected below, so a picker that never
        // opened is noticed.
        QString mode = "unset";
        answerPicker([&mode](CXuanzeDlg* d) {
            mode = d->m_strMode;
            for (int r = 0; r < d->model()->rowCount(); ++r)
                d->model()->setTicked(r, true);
            d->OnOK();
        });
        click(v.queryButton());
        QCOMPARE(mode, QString());  // a new document takes several at once
        // Sorted, because the test does not depend on the order in which ticked products are
        // placed.
        QStringList placed{v.grid()->item(0, v.columnOf("spming"))->text(), v.grid()->item(1, v.columnOf("spming"))->text()};
        placed.sort();
        QCOMPARE(placed, (QStringList{"可乐", "雪碧"}));
        QCOMPARE(v.grid()->item(2, v.columnOf("spming"))->text(), QString());

        // The first line becomes the product chosen by a double-click on its name.
        const QString other = v.grid()->item(0, CDocumentGrid::kIdColumn)->text() == QString::number(ids().product)
                                  ? QString::number(ids().product2) : QString::number(ids().product);
        answerPicker([&mode, other](CXuanzeDlg* d) {
            mode = d->m_strMode;
            for (int r = 0; r < d->model()->rowCount(); ++r)
                if (d->model()->keyAt(r) == other)
                    d->OnClickGrid(r);
            d->OnOK();
        });
        v.OnDblClickGrid(0, v.columnOf("spming"));
        // Replacing a line asks the picker for one product, under mode dlg, where the empty mode
        // above allowed several.
        QCOMPARE(mode, QStringLiteral("dlg"));
        QCOMPARE(v.grid()->item(0, CDocumentGrid::kIdColumn)->text(), other);
        // The second line already holds that product, so it now stands on both: a replacement
        // neither refuses nor merges duplicates.
        QCOMPARE(v.grid()->item(0, v.columnOf("spming"))->text(), v.grid()->item(1, v.columnOf("spming"))->text());
        QVERIFY(p.messages.isEmpty());
    }

    // A posted document is shown read-only: 打印 instead of 确定, no 查询, no editing.
    void postedDocumentIsReadOnly()
    {
        postOne(QStringLiteral("JH-2024-05-01-001"), 3, 30);
        ScriptedPrompter p;
        // The view takes its mode and number from the application object, so both are set before
        // it is made. The mode is empty again after OnInitialUpdate(), which keeps it from
        // reaching the next view.
        theApp.m_strOpenMode = QStringLiteral("view");
        theApp.m_strOpenBianhao = QStringLiteral("JH-2024-05-01-001");
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        QVERIFY(theApp.m_strOpenMode.isEmpty());
        QCOMPARE(v.confirmButton()->text(), QStringLiteral("打印"));
        QVERIFY(!v.queryButton()->isVisible());
        QVERIFY(!v.numberEdit()->isEnabled());
        QVERIFY(v.prevButton()->isEnabled());
        QCOMPARE(v.grid()->item(0, v.columnOf("shu"))->text(), QStringLiteral("3"));
        QCOMPARE(v.payableEdit()->text(), QStringLiteral("30"));
        v.OnDblClickGrid(0, v.columnOf("spming"));
        QCOMPARE(p.last(), QStringLiteral("该单据已过账不能修改了!"));
        // Return in the search field is turned down with the same text; the count of two shows
        // that it spoke again and the last text is not left from the double-click.
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        QCOMPARE(p.messages.size(), 2);
        QCOMPARE(p.last(), QStringLiteral("该单据已过账不能修改了!"));
        QCOMPARE(count("dian.liushui"), 1);
    }

    void refusalKeepsTheForm()
    {
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        // A search without a hit adds no line and, as the single message expected below shows,
        // gives no message. So the header is filled in when 确定 refuses, and only the goods are
        // missing.
        typeText(v.searchEdit(), QStringLiteral("不存在的商品"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        typeText(v.partnerEdit(), QStringLiteral("供货商甲"));
        typeText(v.warehouseEdit(), QStringLiteral("总仓"));
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.messages, QStringList{QStringLiteral("没有可进货的商品信息!")});
        QCOMPARE(count("dian.liushui"), 0);
        QCOMPARE(v.partnerEdit()->text(), QStringLiteral("供货商甲"));
        QCOMPARE(v.searchEdit()->text(), QStringLiteral("不存在的商品"));
    }

    // The amount of a line without a quantity gives no price; the line stays as it was.
    void amountWithoutQuantity()
    {
        ScriptedPrompter p;
        CDanJinView v;
        v.show();
        v.OnInitialUpdate();
        typeText(v.searchEdit(), QStringLiteral("雪"));
        QTest::keyClick(v.searchEdit(), Qt::Key_Return);
        typeCell(v.grid(), 0, v.columnOf("shu"), "0");
        // Drops anything the steps before may have raised, so the list below holds only the answer
        // to the amount.
        p.clear();
        // Setting the text of the cell signals the change at once, so the message is there on the
        // next line; the cell may be put back later, which is why its check polls.
        v.grid()->item(0, v.columnOf("jine"))->setText(QStringLiteral("60"));
        QCOMPARE(p.messages, QStringList{QStringLiteral("数量为0时不能由金额计算单价,请先填写数量!")});
        QTRY_COMPARE(v.grid()->item(0, v.columnOf("jine"))->text(), QStringLiteral("0"));
        QCOMPARE(v.grid()->item(0, v.columnOf("jia"))->text(), QStringLiteral("0"));
    }

    // The quick purchase of a product just created: typed into the dialog,
    // posted with 确定; its stock rows are made by the posting.
    void quickPurchaseThroughTheDialog()
    {
        // The product is inserted without stock rows, so the rows found at the end can only come
        // from the dialog.
        QVERIFY(exec("INSERT INTO dian.shangpin (userid, spming, bianma, leiid, danwei) VALUES (1, '新品', 'XP01', 0, '个')"));
        const QString spid = text("SELECT spid FROM dian.shangpin WHERE spming='新品'");
        ScriptedPrompter p;
        CKuaisuJinhuoDlg dlg;
        dlg.m_strSpid = spid;
        dlg.m_strProductName = QStringLiteral("新品");
        dlg.m_strWarehouse = QStringLiteral("总仓");
        QString number;
        QStringList seen;
        QWidget* startFocus = nullptr;
        // DoModal() blocks until the dialog closes, so the entry runs from a zero timer, which
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The keyboard starts on the quantity, ready to be typed over.
            if (QTest::qWaitForWindowActive(&dlg))
                startFocus = QApplication::focusWidget();
            // The default quantity of 1 is selected, so the first key typed replaces it.
            seen << dlg.quantityEdit()->selectedText();
            number = dlg.numberEdit()->text();
            answerPicker([](CXuanzeDlg* d) { d->OnOK(); });
            dlg.queryButton()->click();
            seen << dlg.supplierEdit()->text();
            dlg.quantityEdit()->clear();
            QTest::keyClicks(dlg.quantityEdit(), "2");
            dlg.priceEdit()->clear();
            // 2 x 5 = 10: the total follows a typed price. The 0 typed next goes to the end of
            // that total and makes it 100, so the price becomes 100 / 2 = 50.
            QTest::keyClicks(dlg.priceEdit(), "5");
            seen << dlg.totalEdit()->text();
            QTest::keyClicks(dlg.totalEdit(), "0");  // total 100: the price follows
            seen << dlg.priceEdit()->text();
            dlg.totalEdit()->setText(QStringLiteral("10"));
            // setText() is not typing and emits no textEdited, so the handler is called directly:
            // 10 / 2 = 5.
            dlg.OnTotalChange();
            seen << dlg.priceEdit()->text();
            dlg.OnOK();
            // A refused OnOK() leaves the dialog open, and DoModal() would then never return.
            if (dlg.isVisible())
                dlg.OnCancel();  // a refusal: leave, the checks below tell
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        QCOMPARE(startFocus, dlg.quantityEdit());
        QCOMPARE(seen, (QStringList{"1", "供货商乙", "10", "50", "5"}));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QVERIFY(number.endsWith("-001"));
        const QString where = "spid=" + spid;
        QCOMPARE(count("dian.kucun", where + " AND kucun=2 AND zonge=10"), 1);
        QCOMPARE(count("dian.ckkucun", where + QStringLiteral(" AND ckid=%1 AND kucun=2 AND jia=5 AND zonge=10").arg(ids().warehouse)), 1);
        QCOMPARE(count("dian.djjintui", where + " AND bianhao='" + number + "' AND shu=2 AND jine=10 AND yfu=10 AND yfud=10"), 1);
        QCOMPARE(count("dian.liushui", "bianhao='" + number + "' AND jine=10 AND jine2=10"), 1);
        QCOMPARE(count("dian.mingxi", "bianhao='" + number + "' AND km_bianhao='Z003' AND jine=10"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='快速进货'"), 1);
        // The supplier is owed nothing more: booked and paid rise alike.
        QCOMPARE(value("SELECT yfu FROM dian.danwei WHERE danwei='供货商乙'"), 10.0);
        QCOMPARE(value("SELECT yfud FROM dian.danwei WHERE danwei='供货商乙'"), 10.0);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='进货单'"), 2.0);
    }

    // Leaving the dialog still gives the product its empty stock rows; a
    // warehouse name that is not there gives the product row only.
    void quickPurchaseCancelled_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("warehouseRows");
        QTest::newRow("known warehouse") << "总仓" << 1;
        QTest::newRow("no such warehouse") << "默认仓库" << 0;
    }
    void quickPurchaseCancelled()
    {
        QFETCH(QString, warehouse);
        QFETCH(int, warehouseRows);
        QVERIFY(exec("INSERT INTO dian.shangpin (userid, spming, leiid) VALUES (1, '新品', 0)"));
        const QString spid = text("SELECT spid FROM dian.shangpin WHERE spming='新品'");
        ScriptedPrompter p;
        CKuaisuJinhuoDlg dlg;
        dlg.m_strSpid = spid;
        dlg.m_strWarehouse = warehouse;
        QTimer::singleShot(0, [&dlg] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.DoModal(), int(QDialog::Rejected));
        QCOMPARE(count("dian.kucun", "kucun=0 AND spid=" + spid), 1);
        QCOMPARE(count("dian.ckkucun", "kucun=0 AND spid=" + spid), warehouseRows);
        QCOMPARE(count("dian.liushui"), 0);
    }

    void bannerTexts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("reversed") << "hong" << "红冲" << "该单据已做红冲处理!";
        QTest::newRow("draft") << "cao" << "草稿" << "该单据为草稿单据!";
        QTest::newRow("template") << "mo" << "模板" << "该单据为模板单据,您可修改并以新单据过账!";
        QTest::newRow("closed period") << "jiezhang" << "结帐" << "您打开的是已结账目,如需继续或开始新的账目可关闭软件并重新启动!";
        // A mode that is not known leaves both the stamp and the sentence empty.
        QTest::newRow("unknown") << "xyz" << "" << "";
    }
    void bannerTexts()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stamp);
        QFETCH(QString, text);
        CDanjuTishiDlg dlg;
        dlg.m_strKind = mode;
        // The texts are set by ShowStatus() from m_strKind, so the dialog need not be shown.
        dlg.ShowStatus();
        QCOMPARE(dlg.m_strText, text);
        QCOMPARE(dlg.stampText(), stamp);
    }

    void templateNameDialog()
    {
        ScriptedPrompter p;
        QVERIFY(exec("INSERT INTO dian.moban (userid, ming, lei) VALUES (1, '模板1', '进货单')"));
        CDanMobanDlg dlg;
        // The proposal is ready as soon as the dialog is made, so the row has to be there before:
        // 模板1 is taken, and it offers 模板2.
        QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("模板2"));
        dlg.nameEdit()->setText(QStringLiteral("模板1"));
        dlg.OnOK();
        QCOMPARE(p.last(), QStringLiteral("该模板已存在!"));
        // The dialog is not running; a QDialog's result starts as Rejected, so the value means
        // that OnOK() has not accepted.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        dlg.nameEdit()->clear();
        dlg.OnOK();
        QCOMPARE(p.last(), QStringLiteral("请填写模板名称!"));
        dlg.nameEdit()->setText(QStringLiteral("新名"));
        dlg.OnOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // The unsaved-document prompt: the question's icon beside its sentence,
    // above the choices 保存为草稿, 废弃退出, 返回修改 from left to right.
    void unsavedPromptShowsItsIcon()
    {
        CXunwenDlg dlg;
        dlg.show();
        // Positions are settled only when the layout has run, so the geometry is read after the
        // dialog is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* icon = dlg.findChild<QLabel*>(QStringLiteral("icon"));
        QVERIFY(icon);
        QVERIFY(!icon->pixmap().isNull());
        QLabel* sentence = nullptr;
        // The sentence is found by its exact text, so a change of its wording fails here.
        for (QLabel* l : dlg.findChildren<QLabel*>())
            if (l->text() == QStringLiteral("该单据尚未保存,请选择以下操作!"))
                sentence = l;
        QVERIFY(sentence);
        QVERIFY(icon->geometry().right() < sentence->geometry().left());
        // The icon may not end above the middle of the sentence, which places the two side by side
        // rather than one above the other.
        QVERIFY(icon->geometry().bottom() >= sentence->geometry().center().y());
        // Starts left of any position inside the dialog, so the first button passes; each later
        // one has to begin further right.
        int left = -1;
        for (const char* name : {"save", "discard", "back"}) {
            auto* b = dlg.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(b);
            QVERIFY2(b->geometry().left() > left, name);
            QVERIFY(b->geometry().top() > icon->geometry().bottom());
            left = b->geometry().left();
        }
    }

    // Closing with unsaved lines: "保存为草稿" saves a draft of this window's document.
    void unsavedPromptSavesDraft()
    {
        ScriptedPrompter p;
        // Made on the heap, because WA_DeleteOnClose makes Qt delete the view after it closes.
        auto* v = new CDanJinView;
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->show();
        v->OnInitialUpdate();
        typeText(v->partnerEdit(), QStringLiteral("供货商甲"));
        typeText(v->searchEdit(), QStringLiteral("雪"));
        QTest::keyClick(v->searchEdit(), Qt::Key_Return);
        // close() opens the prompt and blocks, so the button is pressed from a timer that fires in
        // the prompt's event loop.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("back"))->click();
        });
        // 返回修改 rejects the close, so the view lives on and nothing has been saved.
        QVERIFY(!v->close());
        QCOMPARE(count("dian.caogao"), 0);
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CXunwenDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->findChild<QPushButton*>(QStringLiteral("save"))->click();
        });
        QVERIFY(v->close());
        // After an accepted close the view is due for deletion, so only the tables are looked at
        // from here: the draft's own row and its line.
        QCOMPARE(count("dian.caogao", "lei='进货单'"), 1);
        QCOMPARE(count("dian.djjintui", "guozang='草'"), 1);
    }
};

MIRL_TEST_MAIN(TestPurchaseScreen)
#include "tst_purchasescreen.moc"
