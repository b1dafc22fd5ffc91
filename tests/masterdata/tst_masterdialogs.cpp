// The product, category, warehouse and store screens offscreen on both
// engines: each screen's main path and its refusals with the exact texts, as
// a user walks them (the start-up store dialog that cannot be left without a
// store, the list screens' add loops, the product dialog's checks and price
// arithmetic as typed, the category dialogs, batch deletes in the list).
#include "MasterFixture.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/Places.h"
#include "masterdata/Products.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "masterdata/ui/PlaceViews.h"
#include "masterdata/ui/ShangpinDlg.h"
#include "masterdata/ui/ShangpinView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace mastertexts;

namespace {
const QString kRefused = QStringLiteral("对不起,您没有此权限!");

// Runs `step` on the modal dialog of type Dlg once it shows; whatever
// happens, the dialog is closed afterwards so that no test can hang.
template <class Dlg>
void whenModal(const std::function<void(Dlg*)>& step)
{
    // The zero timer fires once an event loop runs, which is the loop of the modal dialog. So
    // whenModal has to be called before the call that opens the dialog, as that call does not
    // return until the dialog closes. `step` is copied into the timer's lambda, but what it
    // captures by reference has to live until then. A step may itself call whenModal for a dialog
    // it is about to open.
    QTimer::singleShot(0, [step] {
        QWidget* w = QApplication::activeModalWidget();
        // With no modal dialog `w` is null, the cast gives null as well, and the failure is
        // recorded the same way as for a dialog of another type.
        if (auto* dlg = qobject_cast<Dlg*>(w))
            step(dlg);
        else
            QTest::qFail("the expected dialog is not open", __FILE__, __LINE__);
        // A failing QVERIFY or QCOMPARE returns only from the step's lambda, so control still
        // arrives here. It calls done() and not reject(), because the start-up store dialog
        // ignores reject() and would stay open. A dialog the step has already closed is left
        // alone.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->done(QDialog::Rejected);
    });
}

void type(QLineEdit* e, const QString& text)
{
    // Without the clear the new text would join what an earlier step or the dialog's own
    // arithmetic left in the field, such as the 11.25 that stands in the deal price before 8 is
    // typed.
    e->clear();
    uitest::typeText(e, text);
}

QStringList column(CListFrame* f, const QString& field)
{
    QStringList out;
    // Reads the rows the pager holds at this moment, in its order, so the result shows its current
    // filter and sort. The position is looked up by field name and does not depend on the grid's
    // columns.
    const int c = f->pager().columnIndex(field);
    for (const auto& row : f->pager().rows())
        out << row[c].toString();
    return out;
}

QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& path)
{
    // The path starts below the first top-level item: "Food/Fruit" goes from there to Food and
    // then to Fruit, and an empty path gives the top item itself.
    QTreeWidgetItem* item = tree->topLevelItem(0);
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QTreeWidgetItem* next = nullptr;
        // Once a name is not found `item` is null; the check in the loop condition then carries
        // the null through the remaining names to the return.
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == name)
                next = item->child(i);
        item = next;
    }
    return item;
}

// A place list's grid as the user sees it: 序号, the key (hidden), then the columns.
QAbstractItemModel* placeRows(CPlaceView& v) { return v.frame()->grid()->model(); }
// Columns are counted with the hidden key at 1, so the first column of data is 2. For stores that
// makes 2 the name and 3 the phone number; for warehouses 5 is the mark 绑定本机.
QString placeCell(CPlaceView& v, int row, int column) { return placeRows(v)->index(row, column).data().toString(); }
void choosePlace(CPlaceView& v, int row) { v.frame()->grid()->setCurrentIndex(placeRows(v)->index(row, 2)); }

int rowOf(QTableWidget* grid, int column, const QString& text)
{
    // The row that stands for an empty category level has no items, hence the null check. Callers
    // use the -1 to show that a name has gone from the grid.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}
}

class TestMasterDialogs : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    qint64 product(const QString& name, const QString& quan)
    {
        // Fills the four things the product dialog insists on: name, category, unit and deal
        // price. `quan` is the category path with its leading blank, such as " Food/Fruit". A
        // failed add gives 0, which callers catch with a check for > 0.
        products::Product p;
        p.spming = name;
        p.quan = quan;
        p.danwei = QStringLiteral("箱");
        p.prices.chengjiao = QStringLiteral("9");
        return products::add(conn, p, true, nullptr) ? p.spid : 0;
    }
    void switchOn(const QString& ming, bool on)
    {
        // Inserts a row and does not look for an older one, so a test calls it once for an option;
        // init empties the table. A failure here is recorded, but the QVERIFY leaves only this
        // helper and the calling test goes on.
        QVERIFY(conn.Insert("dian.shezhi", {{"userid", 1}, {"lei", "shangpin"}, {"ming", ming}, {"canshu", on ? 1 : 0}},
                            "sid") > 0);
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // Several tests end signed in as 一般用户, so every test signs in anew. The tables are emptied
        // so that the tests can compare whole counts, such as three products after three adds.
        masterfixture::signIn();
        masterfixture::clear({"dian.dian", "dian.cangku", "dian.qxian", "yonghu.rizhi", "dian.lei", "dian.yuangong",
                              "dian.shangpin", "dian.qckucun", "dian.kucun", "dian.jldanwei", "dian.fguige",
                              "dian.shezhi", "dian.kaizhang", "dian.tishi", "dian.djxiaoshou", "dian.ckkucun"});
    }

    // ------------------------------------------------------------ stores

    void storeConfirmationCannotBeLeftWithoutAStore()
    {
        ScriptedPrompter p;
        // did=0 marks an employee without a store; the last check of this test finds the same row
        // under the new store's id.
        QVERIFY(conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "E1"}, {"ming", "Li"}, {"did", 0}}, "ygid") > 0);
        whenModal<CShangdianDlg>([&p](CShangdianDlg* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("门店信息"));
            QCOMPARE(dlg->heading()->text(), kConfirmStore);
            QVERIFY(!dlg->nameEdit()->isVisible());
            // Emptied by hand so that OnOK meets a missing name whatever the box held on opening.
            dlg->storeCombo()->setEditText(QString());
            dlg->OnOK();
            QCOMPARE(p.last(), kStoreNameEmpty);
            dlg->reject();  // Esc and the close box do nothing
            QVERIFY(dlg->isVisible());
            dlg->storeCombo()->setEditText(QStringLiteral("总店"));
            dlg->telEdit()->setText(QStringLiteral("555"));
            dlg->OnOK();
            QVERIFY(!dlg->isVisible());
        });
        // Blocks until the dialog is closed, so the step above had to be armed first. The store is
        // then read back through the connection and not from the dialog, which shows that it was
        // saved.
        QVERIFY(confirmStoreOfThisComputer());
        const auto mine = stores::ofThisComputer(conn);
        QVERIFY(mine.has_value());
        QCOMPARE(mine->name, QStringLiteral("总店"));
        QCOMPARE(mine->tel, QStringLiteral("555"));
        // The employee without a store now belongs to the new one.
        QCOMPARE(masterfixture::count("dian.yuangong", QStringLiteral("did=%1").arg(mine->id)), qint64(1));
    }

    void storeConfirmationOffersTheListedStores()
    {
        ScriptedPrompter p;
        Place s;
        s.name = QStringLiteral("分店");
        s.tel = QStringLiteral("111");
        // stores::save binds a store to the computer named in m_strShibie. Saving as PC-B and then
        // switching to PC-A leaves a store that exists while this computer has none, which is the
        // case that brings up the dialog.
        theApp.m_strShibie = QStringLiteral("PC-B");
        QVERIFY(stores::save(conn, s));  // bound to PC-B
        theApp.m_strShibie = QStringLiteral("PC-A");
        whenModal<CShangdianDlg>([](CShangdianDlg* dlg) {
            QCOMPARE(dlg->heading()->text(), kConfirmStore);
            QCOMPARE(dlg->storeCombo()->count(), 1);
            // Called directly with the row's index, as setting the combo from code is not what is
            // tested here; the store's phone number has to follow the choice.
            dlg->OnSelchangeStore(0);
            QCOMPARE(dlg->telEdit()->text(), QStringLiteral("111"));
            dlg->OnOK();
        });
        QVERIFY(confirmStoreOfThisComputer());
        // Still one row: confirming a listed store binds that store to PC-A and does not add a
        // second one of the same name.
        QCOMPARE(masterfixture::count("dian.dian"), qint64(1));
        QCOMPARE(stores::ofThisComputer(conn)->name, QStringLiteral("分店"));
    }

    // Tab leaves a multi-line address box for the next field and stores no
    // tab character.
    void tabLeavesTheAddress()
    {
        CCangkuDlg warehouse;
        CShangdianDlg store;
        for (auto [dialog, address] : {std::pair<QDialog*, QPlainTextEdit*>{&warehouse, warehouse.addressEdit()},
                                       std::pair<QDialog*, QPlainTextEdit*>{&store, store.addressEdit()}}) {
            dialog->show();
            // Keyboard focus is given only in an active window, so without this wait setFocus and
            // the check of focusWidget() would depend on timing.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            address->setFocus();
            QTest::keyClicks(address, "West Lake");
            QTest::keyClick(address, Qt::Key_Tab);
            // A box that took the key as text would now hold "West Lake" followed by a tab.
            QCOMPARE(address->toPlainText(), QStringLiteral("West Lake"));
            QVERIFY(QApplication::focusWidget() != address);
            // The focus must land in the same dialog. A null focus widget fails here too, since
            // isAncestorOf(nullptr) is false.
            QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            dialog->hide();
        }
    }

    void storeListAddEditDelete()
    {
        ScriptedPrompter p;
        CShangdianView view;
        // The dialog stays open through the add loop: a saved store empties the name and is
        // already in the list behind it, so the row count is checked from inside the step. After
        // the second save whenModal closes the dialog and OnAddRecord returns.
        whenModal<CShangdianDlg>([&](CShangdianDlg* d) {
            d->OnOK();
            QCOMPARE(p.last(), kStoreNameEmpty);
            d->nameEdit()->setText(QStringLiteral("总店"));
            d->OnOK();  // this computer has no store: the new one is bound to it
            QVERIFY(d->isVisible());
            QVERIFY(d->nameEdit()->text().isEmpty());
            QCOMPARE(placeRows(view)->rowCount(), 1);
            d->nameEdit()->setText(QStringLiteral("分店"));
            d->OnOK();
        });
        view.OnAddRecord();
        QCOMPARE(placeRows(view)->rowCount(), 2);
        QCOMPARE(placeRows(view)->headerData(2, Qt::Horizontal).toString(), QStringLiteral("门店名称"));
        QCOMPARE(stores::ofThisComputer(conn)->name, QStringLiteral("总店"));

        // Rows stand in the order of entry here, so row 0 is 总店, the store bound to this computer,
        // and row 1 is 分店.
        choosePlace(view, 0);
        whenModal<CShangdianDlg>([](CShangdianDlg* d) {
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("总店"));
            d->telEdit()->setText(QStringLiteral("888"));
            d->OnOK();
        });
        view.OnEditRecord();
        QCOMPARE(p.last(), kStoreModified);
        QCOMPARE(placeCell(view, 0, 3), QStringLiteral("888"));
        QCOMPARE(stores::ofThisComputer(conn)->name, QStringLiteral("总店"));  // the edit keeps the binding

        // A store an employee belongs to stays; a free one goes.
        QVERIFY(conn.Insert("dian.yuangong", {{"userid", 1}, {"bianhao", "E1"}, {"ming", "Li"},
                                              {"did", placeCell(view, 0, 1).toLongLong()}},
                            "ygid") > 0);
        // answerYes counts for the next question only. The deletion of row 1 further down, asked
        // without it, is answered No and leaves both rows. Here the question is answered Yes and
        // the refusal comes after it, because the employee names this store's id.
        p.answerYes();
        view.OnDeleteRecord();
        QCOMPARE(p.questions.last(), kStoreAskDelete);
        QCOMPARE(p.last(), kStoreInUse);
        choosePlace(view, 1);
        view.OnDeleteRecord();  // answered No
        QCOMPARE(placeRows(view)->rowCount(), 2);
        p.answerYes();
        // The keyboard's way to the same deletion. Row 1 is still the current one, as the declined
        // attempt changed nothing.
        view.deleteKey();
        QCOMPARE(placeRows(view)->rowCount(), 1);

        // init emptied dian.qxian, so this user has no rights of his own. The refusal has to come
        // before a dialog opens: no step is armed to close one.
        masterfixture::signIn(QStringLiteral("一般用户"));
        view.OnAddRecord();
        QCOMPARE(p.last(), kRefused);
    }

    // -------------------------------------------------------- warehouses

    void warehouseAddLoopFromTheList()
    {
        ScriptedPrompter p;
        // Entered first, so it is row 0 throughout, and bound to another computer, so the test can
        // tell "bound here" from "bound somewhere".
        QVERIFY(conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", "Theirs"}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-B"}},
                            "ckid") > 0);
        CCangkuView view;
        whenModal<CCangkuDlg>([&](CCangkuDlg* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("仓库信息"));
            d->OnOK();
            QCOMPARE(p.last(), kWhNameEmpty);
            d->nameEdit()->setText("A");
            d->bindBox()->setChecked(true);
            d->OnOK();
            QVERIFY(d->isVisible());
            QVERIFY(d->nameEdit()->text().isEmpty());
            // The tick is taken back together with the name; otherwise the next warehouse typed in
            // the loop would take over the binding without being asked to.
            QVERIFY(!d->bindBox()->isChecked());
            QCOMPARE(placeRows(view)->rowCount(), 2);  // the list shows it at once
            d->nameEdit()->setText("A");
            d->OnOK();
            QCOMPARE(p.last(), kWhExists);
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("A"));  // what was typed stays
            d->nameEdit()->setText("B");
            d->bindBox()->setChecked(true);  // moves this computer's binding from A to B
            d->OnOK();
        });
        view.OnAddRecord();
        QCOMPARE(placeRows(view)->rowCount(), 3);
        QCOMPARE(placeRows(view)->headerData(5, Qt::Horizontal).toString(), QStringLiteral("绑定本机"));
        // The rows are Theirs, A and B. Theirs shows × although it is bound, because the mark
        // speaks of this computer alone; A lost the binding when B was saved with the box ticked.
        const QStringList marks{placeCell(view, 0, 5), placeCell(view, 1, 5), placeCell(view, 2, 5)};
        QCOMPARE(marks, (QStringList{"×", "×", "√"}));
        QCOMPARE(masterfixture::count("dian.cangku", "shibie='PC-B'"), qint64(1));  // another computer's stays

        // Renaming to another warehouse's name is refused; saving unticked
        // clears the other computer's binding.
        choosePlace(view, 0);
        whenModal<CCangkuDlg>([&](CCangkuDlg* d) {
            QVERIFY(!d->bindBox()->isChecked());
            d->nameEdit()->setText("A");
            d->OnOK();
            QCOMPARE(p.last(), kWhSameAsOther);
            // Its own name again: the comparison for duplicates leaves out the warehouse being
            // edited, so this save goes through and closes the dialog, where "A" was refused.
            d->nameEdit()->setText("Theirs");
            d->OnOK();
            QVERIFY(!d->isVisible());
        });
        view.OnEditRecord();
        QCOMPARE(masterfixture::count("dian.cangku", "shibie='PC-B'"), qint64(0));

        // Delete: refused while stock names it, else gone.
        const qint64 a = placeCell(view, 1, 1).toLongLong();
        // The key comes from the hidden column 1 of A's row. One stock row with that ckid is
        // enough to make A count as in use.
        QVERIFY(conn.Insert("dian.ckkucun", {{"userid", 1}, {"ckid", a}}, "ckkcid") > 0);
        choosePlace(view, 1);
        p.answerYes();
        view.OnDeleteRecord();
        QCOMPARE(p.questions.last(), kWhAskDelete);
        QCOMPARE(p.last(), kWhInUse);
        // Theirs has no stock, so the same question answered Yes removes it: of three rows two are
        // left, A and B.
        choosePlace(view, 0);
        p.answerYes();
        view.OnDeleteRecord();
        QCOMPARE(placeRows(view)->rowCount(), 2);
        QCOMPARE(masterfixture::logTexts().last(), kLogDeleteWarehouse);

        masterfixture::signIn(QStringLiteral("一般用户"));
        view.OnDeleteRecord();
        QCOMPARE(p.last(), kRefused);
        QCOMPARE(placeRows(view)->rowCount(), 2);
    }

    void placeListsOnTheListFrame_data()
    {
        QTest::addColumn<int>("kind");
        // The letter after the colon is the alignment: "电话:R" is the title 电话 with its cells at
        // the right, C is centred and L is left.
        QTest::addColumn<QStringList>("columns");  // titles and where the cells stand
        QTest::addColumn<QList<int>>("twips");
        // Phone numbers stand at the right, as a plain grid puts a number.
        QTest::newRow("warehouses") << int(CPlaceView::Warehouses)
                                    << QStringList{"序号:C", "仓库:L", "电话:R", "地址:L", "绑定本机:C"}
                                    << QList<int>{800, 1800, 1000, 1800, 800};
        QTest::newRow("stores") << int(CPlaceView::Stores) << QStringList{"序号:C", "门店名称:L", "联系电话:R", "地址:L"}
                                << QList<int>{800, 1800, 1200, 1800};
    }
    void placeListsOnTheListFrame()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, twips);
        // Both tables get their row whichever kind is tested; the view shows the one of its kind.
        // The phone numbers are all digits, so the alignment of a number can be seen.
        QVERIFY(conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", "W"}, {"tel", "13800138000"}, {"dizhi", ""}, {"shibie", ""}},
                            "ckid") > 0);
        QVERIFY(conn.Insert("dian.dian", {{"userid", 1}, {"ming", "S"}, {"tel", "057188880000"}, {"dizhi", ""}, {"shibie", ""}},
                            "did") > 0);
        // Has to exist before the view, since the constructor already does the first fill. That
        // fill counts as 1, and the RefreshGrid at the end makes it 2.
        uitest::FetchBoxWatch boxes;
        CPlaceView view(static_cast<CPlaceView::Kind>(kind));
        QCOMPARE(boxes.shown, 1);  // the first fill waits as every list does
        auto* frame = view.findChild<CListFrame*>();
        QVERIFY(frame);
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(135, 206, 235));
        QCOMPARE(frame->gridHintLabel()->text(), QStringLiteral("双击选中..."));
        QCOMPARE(frame->grid()->model()->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(frame->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(uitest::gridColumns(frame->grid()), columns);
        // Takes the titles as well as the twips, so the expected pixel widths are worked out from
        // both and not written down here.
        QCOMPARE(uitest::gridColumnWidths(frame->grid()), uitest::titledWidths(columns, twips));
        view.RefreshGrid();
        QCOMPARE(boxes.shown, 2);
    }

    // ---------------------------------------------------------- categories

    void categorySettingsWalk()
    {
        ScriptedPrompter p;
        CLeiDlg dlg;
        // This step runs in the loop of dlg.DoModal() at the end of the test. The steps for
        // CLeiAddDlg are armed inside it, each just before the call that opens that dialog, so two
        // modal loops are nested while they run.
        whenModal<CLeiDlg>([&](CLeiDlg* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("类别设置"));
            QCOMPARE(d->pathLabel(), QStringLiteral("主类别"));
            whenModal<CLeiAddDlg>([&](CLeiAddDlg* a) {
                QCOMPARE(a->windowTitle(), QStringLiteral("添加类别"));
                a->OnOK();
                QCOMPARE(p.last(), kCatNameEmpty);
                // The name has a blank in it and is refused for its characters, a different
                // message from the one for an empty name.
                a->nameEdit()->setText(QStringLiteral("Green Tea"));
                a->OnOK();
                QCOMPARE(p.last(), kCatNameChars);
                for (const char* n : {"Food", "Drinks"}) {
                    a->nameEdit()->setText(QString::fromLatin1(n));
                    a->OnOK();
                    QVERIFY(a->nameEdit()->text().isEmpty());  // stays open for the next one
                }
                a->nameEdit()->setText("Food");
                a->OnOK();
                QCOMPARE(p.last(), kCatDuplicateAdd);
            });
            d->OnAdd();
            // Food and Drinks; the second Food was refused as a duplicate and added no row.
            QCOMPARE(d->grid()->rowCount(), 2);

            // Into Food: its first child.
            d->OnDblClickGrid(rowOf(d->grid(), CLeiDlg::kNameColumn, "Food"));
            QCOMPARE(d->pathLabel(), QStringLiteral("Food"));
            QCOMPARE(d->grid()->rowCount(), 1);  // the empty row of an empty level
            // No item in the id column is how the placeholder row differs from a real category.
            QVERIFY(!d->grid()->item(0, CLeiDlg::kIdColumn));
            whenModal<CLeiAddDlg>([](CLeiAddDlg* a) {
                a->nameEdit()->setText("Fruit");
                a->OnOK();
            });
            d->OnAdd();
            QCOMPARE(d->grid()->item(0, CLeiDlg::kLevelColumn)->text(), QStringLiteral("2"));
            d->OnBack();
            QCOMPARE(d->pathLabel(), QStringLiteral("主类别"));

            // A click on Food, then "新增": its children may be copied.
            d->grid()->setCurrentCell(rowOf(d->grid(), CLeiDlg::kNameColumn, "Food"), CLeiDlg::kNameColumn);
            // setCurrentCell moves the cursor but emits no cellClicked, so the signal is sent by
            // hand. After it OnAdd asks whether the children of the clicked category are to be
            // copied.
            Q_EMIT d->grid()->cellClicked(d->grid()->currentRow(), CLeiDlg::kNameColumn);
            // Has to be set before OnAdd, as the question comes up within that call. Answered Yes,
            // the new Snacks receives a Fruit of its own, found below under the path "
            // Snacks/Fruit".
            p.answerYes();
            whenModal<CLeiAddDlg>([](CLeiAddDlg* a) {
                a->nameEdit()->setText("Snacks");
                a->OnOK();
            });
            d->OnAdd();
            QCOMPARE(p.questions.last(), catAskCopy("Food"));
            QVERIFY(categories::byPath(conn, " Snacks/Fruit").has_value());

            // Rename Food: its subtree's paths follow.
            d->grid()->setCurrentCell(rowOf(d->grid(), CLeiDlg::kNameColumn, "Food"), CLeiDlg::kNameColumn);
            whenModal<CLeiAddDlg>([&](CLeiAddDlg* a) {
                QCOMPARE(a->windowTitle(), QStringLiteral("修改类别"));
                QCOMPARE(a->nameEdit()->text(), QStringLiteral("Food"));
                // Drinks is the name of another category on the same level, so it is refused and
                // the dialog stays open for the next try. Unlike adding, a successful edit closes
                // the dialog.
                a->nameEdit()->setText("Drinks");
                a->OnOK();
                QCOMPARE(p.last(), kCatDuplicateEdit);
                a->nameEdit()->setText("Foods");
                a->OnOK();
                QVERIFY(!a->isVisible());
            });
            d->OnModify();
            QCOMPARE(p.last(), kCatRenamed);
            // Fruit itself was never edited: its stored path changed from " Food/Fruit" along with
            // its parent's name.
            QVERIFY(categories::byPath(conn, " Foods/Fruit").has_value());
            QVERIFY(rowOf(d->grid(), CLeiDlg::kNameColumn, "Foods") >= 0);

            // Delete guards: products first, then children.
            QVERIFY(product("Chips", " Snacks") > 0);
            d->grid()->setCurrentCell(rowOf(d->grid(), CLeiDlg::kNameColumn, "Snacks"), 2);
            p.answerYes();
            d->OnDelete();
            QCOMPARE(p.questions.last(), kCatAskDelete);
            QCOMPARE(p.last(), kCatHasProducts);
            // Foods still has its child Fruit but no product, so here the second guard answers.
            d->grid()->setCurrentCell(rowOf(d->grid(), CLeiDlg::kNameColumn, "Foods"), 2);
            p.answerYes();
            d->OnDelete();
            QCOMPARE(p.last(), kCatHasChildren);
            // Drinks has neither products nor children and is deleted.
            d->grid()->setCurrentCell(rowOf(d->grid(), CLeiDlg::kNameColumn, "Drinks"), 2);
            p.answerYes();
            d->OnDelete();
            QCOMPARE(rowOf(d->grid(), CLeiDlg::kNameColumn, "Drinks"), -1);
            QCOMPARE(masterfixture::logTexts().last(), kLogDeleteCategory);

            // The user changes while the dialog is open, so the refusal shows that OnAdd asks for
            // the right itself and does not rely on a check made on opening.
            masterfixture::signIn(QStringLiteral("一般用户"));
            d->OnAdd();
            QCOMPARE(p.last(), kRefused);
        });
        dlg.DoModal();
    }

    void categoryPickMode()
    {
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        CLeiDlg dlg;
        // This mode turns the settings dialog into a picker: OnOK then needs a chosen row, and the
        // path of the choice is left in m_strQuan. It is set before DoModal.
        dlg.m_strMode = QStringLiteral("dlg");
        whenModal<CLeiDlg>([&](CLeiDlg* d) {
            // No row has been chosen yet, so the dialog refuses and stays open; a later choice can
            // still be accepted.
            d->OnOK();
            QCOMPARE(p.last(), kCatNotChosen);
            QCOMPARE(p.icons.last(), Prompter::Plain);  // no icon
            QVERIFY(d->isVisible());
            // Enter on the row chooses it, as "选中" does.
            d->grid()->setCurrentCell(0, 2);
            d->grid()->setFocus();
            QTest::keyClick(d->grid(), Qt::Key_Return);
        });
        // The key press has closed the dialog with Accepted, so whenModal finds nothing left to
        // close. The path comes back with its leading blank, " Food", the form in which products
        // store their category.
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strQuan, QStringLiteral(" Food"));
    }

    // The grid of a level: the running number, the hidden id, then the level
    // and the name, both centred under centred titles.
    void categoryGridColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("cell");
        QTest::newRow("序号") << 0 << QStringLiteral("序号") << true << QStringLiteral("1");
        // The expected cell is left empty because a hidden column's content is not compared; the
        // id is the database's to give.
        QTest::newRow("id") << int(CLeiDlg::kIdColumn) << QStringLiteral("leiid") << false << QString();
        QTest::newRow("级数") << int(CLeiDlg::kLevelColumn) << QStringLiteral("级数") << true << QStringLiteral("1");
        QTest::newRow("商品类别") << int(CLeiDlg::kNameColumn) << QStringLiteral("商品类别") << true << QStringLiteral("Food");
    }
    void categoryGridColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, title);
        QFETCH(bool, shown);
        QFETCH(QString, cell);
        categories::add(conn, 0, "Food");
        CLeiDlg dlg;
        // The dialog is never shown in this test, so the grid is filled by an explicit call.
        dlg.RefreshGrid();
        QTableWidget* g = dlg.grid();
        QCOMPARE(g->columnCount(), int(CLeiDlg::kColumns));
        QVERIFY(g->verticalHeader()->isHidden());  // the running number is a column of its own
        QCOMPARE(g->horizontalHeaderItem(column)->text(), title);
        QCOMPARE(!g->isColumnHidden(column), shown);
        QCOMPARE(g->horizontalHeader()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
        if (shown) {
            QCOMPARE(g->item(0, column)->text(), cell);
            QCOMPARE(Qt::Alignment(g->item(0, column)->textAlignment()), Qt::Alignment(Qt::AlignCenter));
        }
    }

    // An account without categories: the titles and one empty row, which
    // neither opens a level nor is picked.
    void categoryGridOfAnEmptyLevel()
    {
        ScriptedPrompter p;
        CLeiDlg dlg;
        dlg.m_strMode = QStringLiteral("dlg");
        // Here the placeholder row is made current and then used in both ways a real row can be:
        // the double click must leave the path at 主类别, and OnOK must answer as if nothing were
        // chosen.
        whenModal<CLeiDlg>([&](CLeiDlg* d) {
            QCOMPARE(d->grid()->rowCount(), 1);
            d->grid()->setCurrentCell(0, CLeiDlg::kNameColumn);
            d->OnDblClickGrid(0);
            QCOMPARE(d->pathLabel(), QStringLiteral("主类别"));
            d->OnOK();
            QCOMPARE(p.last(), kCatNotChosen);
            // Outside the start-up confirmation of the store a dialog may be left freely: reject()
            // closes this one, and DoModal gives Rejected back.
            d->reject();
        });
        QCOMPARE(dlg.DoModal(), int(QDialog::Rejected));
    }

    // ------------------------------------------------------------ products

    void productPricesAsTyped()
    {
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        CShangpinDlg dlg;
        whenModal<CShangpinDlg>([&p](CShangpinDlg* d) {
            // The discount is typed first, the retail price after it: 12.5 * 90 / 100 = 11.25
            // becomes the deal price, while the member price takes over the undiscounted 12.5.
            type(d->edit("zhekou"), "90");
            type(d->edit("linshou"), "12.5");
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11.25"));
            QCOMPARE(d->edit("huiyuanjia")->text(), QStringLiteral("12.5"));
            // Rounding turns 11.25 into 11, and taking the tick away brings 11.25 back, so the
            // exact price must not get lost in the rounded one.
            d->roundBox()->click();
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11"));
            d->roundBox()->click();
            QCOMPARE(d->edit("chengjiao")->text(), QStringLiteral("11.25"));
            // A typed deal price works in the other direction: the retail price becomes the same 8
            // and the discount goes to 100, which replaces the 12.5 and 90 typed before.
            type(d->edit("chengjiao"), "8");
            QCOMPARE(d->edit("linshou")->text(), QStringLiteral("8"));
            QCOMPARE(d->edit("zhekou")->text(), QStringLiteral("100"));
            // The deal price is 8 by now, so a member price of 9 and a wholesale price of 8.5 both
            // lie above it, and each brings its own message while typing.
            type(d->edit("huiyuanjia"), "9");
            QCOMPARE(p.last(), kMemberAboveDeal);
            type(d->edit("pifajia"), "8.5");
            QCOMPARE(p.last(), kWholesaleAboveDeal);
            // The field for pinyin fills itself with the initials of the syllables: hong, ping,
            // guo give HPG.
            uitest::typeText(d->edit("spming"), QStringLiteral("红苹果"));
            QCOMPARE(d->edit("pinyin")->text(), QStringLiteral("HPG"));
        });
        dlg.DoModal();
    }

    void productDialogChecksInOrder()
    {
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        CShangpinView view;
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            // Each step keeps what the earlier ones filled in and adds one field, so the message
            // moves on by one check at a time. " Meat" is a category that does not exist, yet that
            // is reported last: the checks for empty fields, down to the deal price, come before
            // the look-up.
            const QList<QPair<std::function<void()>, QString>> steps = {
                {[] {}, kNameEmpty},
                {[d] { d->edit("spming")->setText(QStringLiteral("梨")); }, kCategoryEmpty},
                {[d] { d->edit("quan")->setText(QStringLiteral(" Meat")); }, kUnitEmpty},
                {[d] { d->unitCombo()->setEditText(QStringLiteral("箱")); }, kDealEmpty},
                {[d] { type(d->edit("chengjiao"), "9"); }, kCategoryMissing},
            };
            for (const auto& [change, message] : steps) {
                change();
                d->OnSave();
                QCOMPARE(p.last(), message);
            }
            // Five refused saves must not have left a product behind.
            QCOMPARE(masterfixture::count("dian.shangpin"), qint64(0));
        });
        view.OnAddRecord();
    }

    void productAddLoopCopyAndEditFromTheList()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        categories::add(conn, food, "Fruit");
        CShangpinView view;
        // The category chosen in the tree is what OnAddRecord puts into the new product, so it is
        // set before the dialog opens.
        view.tree()->setCurrentItem(treeItem(view.tree(), "Food/Fruit"));
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            QCOMPARE(d->edit("quan")->text(), QStringLiteral(" Food/Fruit"));  // the tree's category
            QVERIFY(d->copyBox()->isVisible());
            // Both products go through the same open dialog. The list behind it is refreshed after
            // each save, which is why its first row can be compared here, before OnAddRecord has
            // returned.
            for (const char* n : {"Pear", "Apple"}) {
                type(d->edit("spming"), QString::fromLatin1(n));
                d->unitCombo()->setEditText(QStringLiteral("箱"));
                type(d->edit("chengjiao"), "9");
                QPushButton* save = uitest::buttonOf(d, QStringLiteral("保存"));
                save->setFocus();  // as the keyboard reaches it
                save->click();
                QVERIFY(d->isVisible());
                QCOMPARE(d->edit("spming")->text(), QString());  // emptied, except the category
                QCOMPARE(d->focusWidget(), d->edit("spming"));   // the next one is typed from its name
                QCOMPARE(d->edit("quan")->text(), QStringLiteral(" Food/Fruit"));
                QCOMPARE(column(view.frame(), "spming").first(), QString::fromLatin1(n));  // newest first
            }
            // With "复制新增" ticked the fields stay, so the same save again is a duplicate.
            d->copyBox()->setChecked(true);
            // Name, unit and price are typed once and saved twice. The first save leaves "Plum"
            // standing, and the second is refused because nothing differs from the product just
            // added.
            type(d->edit("spming"), "Plum");
            d->unitCombo()->setEditText(QStringLiteral("件"));
            type(d->edit("chengjiao"), "5");
            d->OnSave();
            QCOMPARE(d->edit("spming")->text(), QStringLiteral("Plum"));
            d->OnSave();
            QCOMPARE(p.last(), kDuplicateProduct);
            QCOMPARE(d->unitCombo()->itemText(0), QStringLiteral("件"));  // the new unit is offered
        });
        view.OnAddRecord();
        // Pear, Apple and Plum. The refused duplicate was neither stored nor logged.
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(3));
        QCOMPARE(masterfixture::logTexts().count(kLogAddProduct), 3);

        // Copy-add from the first row (none chosen): every field of the source.
        const QString source = column(view.frame(), "spming").first();
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            QVERIFY(d->copyBox()->isChecked());
            QCOMPARE(d->edit("spming")->text(), source);
            QCOMPARE(d->unitCombo()->currentText(), QStringLiteral("件"));
            // One changed field is enough to tell the copy from its source; saved unchanged, it
            // would be refused as a duplicate like the second Plum above.
            d->edit("huohao")->setText("H2");
            d->OnSave();
            QVERIFY(d->isVisible());
        });
        view.OnCopyAdd();
        QCOMPARE(masterfixture::count("dian.shangpin", "huohao='H2'"), qint64(1));

        // Edit: the dialog closes after its confirmation.
        view.frame()->grid()->setCurrentIndex(view.frame()->grid()->model()->index(0, 1));
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            QVERIFY(!d->copyBox()->isVisible());
            type(d->edit("spming"), "Peach");
            d->OnSave();
            QVERIFY(!d->isVisible());
        });
        view.OnEditRecord();
        QCOMPARE(p.last(), kProductModified);
        QVERIFY(column(view.frame(), "spming").contains("Peach"));

        masterfixture::signIn(QStringLiteral("一般用户"));
        view.OnAddRecord();  // the dialog refuses before it opens
        QCOMPARE(p.last(), kRefused);
        view.OnEditRecord();
        QCOMPARE(p.last(), kRefused);
    }

    // The steps after a product is added: a step that is left ends the chain
    // and writes and logs nothing more; the opening stock is logged only
    // when it was saved; with the books open, leaving the warehouse choice
    // offers no quick purchase. The warehouse choice offers the warehouse
    // picker's criteria.
    void followUpsLeftWriteNothing_data()
    {
        // How many warehouses exist decides the first step: with two the user has to choose one,
        // with one the chain goes straight on to the entry of the opening stock.
        QTest::addColumn<int>("warehouses");
        QTest::addColumn<bool>("booksOpen");
        QTest::addColumn<bool>("entrySaves");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("logged");
        QTest::addColumn<int>("kucunRows");
        // Leaving the choice ends the chain before the entry, so `entrySaves` has no effect in
        // this row and the entry is never called.
        QTest::newRow("books closed, warehouse choice left") << 2 << false << true << 0 << 0 << 0;
        QTest::newRow("books closed, opening stock left") << 1 << false << false << 1 << 0 << 0;
        QTest::newRow("books closed, opening stock saved") << 1 << false << true << 1 << 1 << 0;
        // With the books open the product has its row in dian.kucun even though the warehouse
        // choice was left; the tables per warehouse stay empty as in the other rows.
        QTest::newRow("books open, warehouse choice left") << 2 << true << true << 0 << 0 << 1;
    }
    void followUpsLeftWriteNothing()
    {
        QFETCH(int, warehouses);
        QFETCH(bool, booksOpen);
        QFETCH(bool, entrySaves);
        QFETCH(int, entries);
        QFETCH(int, logged);
        QFETCH(int, kucunRows);
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        for (int i = 0; i < warehouses; ++i)
            QVERIFY(conn.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("仓%1").arg(i)}}, "ckid") > 0);
        // A row with 开 in dian.kaizhang means open books; after init the table is empty, which
        // means closed.
        if (booksOpen)
            QVERIFY(conn.Insert("dian.kaizhang", {{"userid", 1}, {"kai", QStringLiteral("开")}}, "id") > 0);
        int entered = 0;
        // Takes the place of the real entry dialog: it counts the calls and answers as if the user
        // had saved or left. The hook is static and the lambda refers to locals of this test, so
        // it is reset after use; a later test would otherwise call into variables that are gone.
        CShangpinDlg::openingStockEntry = [&](QWidget*, const products::Product&, qint64, const QString&) {
            ++entered;
            return entrySaves;
        };
        bool quickOffered = false;
        QStringList criteria;
        CShangpinView view;
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            type(d->edit("spming"), "Pear");
            d->edit("quan")->setText(QStringLiteral(" Food"));
            d->unitCombo()->setEditText(QStringLiteral("箱"));
            type(d->edit("chengjiao"), "9");
            // The choice opens during d->OnSave() below, so its step is armed first. With one
            // warehouse no choice comes, and an armed step would report a missing dialog.
            if (warehouses > 1)
                whenModal<QDialog>([&](QDialog* choice) {  // the warehouse choice, left
                    if (auto* x = qobject_cast<CXuanzeDlg*>(choice))
                        for (int i = 0; i < x->criterionCombo()->count(); ++i)
                            criteria << x->criterionCombo()->itemText(i);
                    // This timer is set while the choice is still open, but it can fire only after
                    // the step has ended and whenModal has closed the choice. If a quick purchase
                    // dialog has opened by then, it is noted and closed; otherwise the active
                    // window is another one, or none, and nothing happens.
                    QTimer::singleShot(0, [&] {
                        QWidget* w = QApplication::activeModalWidget();
                        // Asked by class name, so the test does not need that dialog's header.
                        if (w && w->inherits("CKuaisuJinhuoDlg")) {
                            quickOffered = true;
                            static_cast<QDialog*>(w)->done(QDialog::Rejected);
                        }
                    });
                });
            d->OnSave();
        });
        view.OnAddRecord();
        CShangpinDlg::openingStockEntry = nullptr;
        // The product is saved before the steps that follow it, and leaving one of them does not
        // take it back.
        QCOMPARE(masterfixture::count("dian.shangpin"), qint64(1));
        QCOMPARE(entered, entries);
        QCOMPARE(int(masterfixture::logTexts().count(kLogOpeningStock)), logged);
        QVERIFY(!quickOffered);
        // An empty list would also mean that the dialog was not a CXuanzeDlg, so this comparison
        // checks its type along with its criteria.
        if (warehouses > 1)
            QCOMPARE(criteria, (QStringList{"选择类别查找", "仓库名称", "电话", "地址"}));
        QCOMPARE(masterfixture::count("dian.kucun"), qint64(kucunRows));
        QCOMPARE(masterfixture::count("dian.ckkucun"), qint64(0));
        QCOMPARE(masterfixture::count("dian.qcckkucun"), qint64(0));
    }

    // The product list with every optional column switched on: titles,
    // where the cells stand (the code at the left, an item number 10023 at
    // the right as a plain grid puts a number) and how wide they are; "选中"
    // shows in the batch delete only.
    void productListColumns_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("twips");
        // The same thirteen columns follow in both rows; the batch delete puts just "选中" between
        // them and the running number.
        const QStringList rest{"商品名称:L", "商品编码:L", "货号:R", "类别:C",   "辅助类别:C", "规格:C",   "计量单位:C",
                               "产地:L",     "零售价:C",   "折扣:C", "成交价:C", "会员价:C",   "批发价:C"};
        const QList<int> restTwips{1800, 1500, 1200, 1600, 1200, 1200, 800, 1000, 1000, 1000, 1000, 1000, 1000};
        QTest::newRow("list") << false << QStringList{"序号:C"} + rest << QList<int>{800} + restTwips;
        QTest::newRow("batch delete") << true << QStringList{"序号:C", "选中:C"} + rest << QList<int>{800, 600} + restTwips;
    }
    void productListColumns()
    {
        QFETCH(bool, batch);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, twips);
        // The options are switched on before the view is built, so that it starts with these
        // columns shown.
        for (const auto& option : kProductOptions)
            switchOn(option.first, true);
        categories::add(conn, 0, "Food");
        const qint64 spid = product("Pear", " Food");
        QVERIFY(spid > 0);
        // The helper product() sets neither field. Both values are digits, so the different
        // alignment of 商品编码 and 货号 comes from the columns and not from what the cells hold.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET huohao='10023', bianma='20001' WHERE spid=:spid AND userid=:userid")
                                    .bind("spid", spid)));
        CShangpinView view;
        view.OnBatchDeleteMode(batch);
        QCOMPARE(uitest::gridColumns(view.frame()->grid()), columns);
        QCOMPARE(uitest::gridColumnWidths(view.frame()->grid()), uitest::titledWidths(columns, twips));
    }

    // No product: the titles and one empty row, which opens nothing.
    void productListWithoutProducts()
    {
        CShangpinView view;
        QAbstractItemModel* m = view.frame()->grid()->model();
        QCOMPARE(m->rowCount(), 1);
        QVERIFY(m->index(0, 0).data().toString().isEmpty());
        QCOMPARE(view.frame()->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        // The double click is emitted by hand on the placeholder row. The frame must not pass it
        // on as rowActivated, the signal the spy counts.
        QSignalSpy opened(view.frame(), &CListFrame::rowActivated);
        emit view.frame()->grid()->doubleClicked(m->index(0, 2));
        QCOMPARE(opened.count(), 0);
    }

    void optionalFieldsFollowTheSwitches()
    {
        ScriptedPrompter p;
        categories::add(conn, 0, "Food");
        switchOn(QStringLiteral("商品编码"), true);
        // Three states are covered: 商品编码 has a row that says on, 规格 one that says off, and 货号 has
        // none, which has to act like off. The source product carries a value for each of them.
        switchOn(QStringLiteral("规格"), false);
        products::Product src;
        src.spming = "Pear";
        src.quan = " Food";
        src.danwei = QStringLiteral("箱");
        src.guige = "500g";
        src.huohao = "H1";
        src.bianma = "690";
        src.prices.chengjiao = "9";
        QVERIFY(products::add(conn, src, true, nullptr));
        CShangpinView view;
        QVERIFY(!view.frame()->grid()->isColumnHidden(4));   // 商品编码 on
        QVERIFY(view.frame()->grid()->isColumnHidden(5));    // 货号 has no switch row
        whenModal<CShangpinDlg>([&](CShangpinDlg* d) {
            QVERIFY(d->edit("bianma")->isVisible());
            QVERIFY(!d->edit("guige")->isVisible());
            // A code is required while its field is switched on. Emptied, it is refused with a
            // message of its own; with 691 the copy can be saved.
            d->edit("bianma")->clear();
            d->OnSave();
            QCOMPARE(p.last(), kCodeRequired);
            d->edit("bianma")->setText("691");
            d->OnSave();
        });
        view.OnCopyAdd();
        // The hidden specification is saved empty, the hidden item number kept.
        QCOMPARE(masterfixture::count("dian.shangpin", "bianma='691' AND guige='' AND huohao='H1'"), qint64(1));
        // Editing shows every field whatever the switches say.
        view.frame()->grid()->setCurrentIndex(view.frame()->grid()->model()->index(0, 1));
        // Nothing is saved in this step; whenModal leaves the dialog when the check is done.
        whenModal<CShangpinDlg>([](CShangpinDlg* d) { QVERIFY(d->edit("guige")->isVisible()); });
        view.EditSelectedProduct();
    }

    // The hint "通常标注商品颜色" stands below 辅助类别 when editing and is not
    // shown when adding, even with 辅助类别 switched on; in both modes the four
    // prices stand in their group "定价信息" within 辅助信息.
    void productDialogHintAndPriceGroup_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("hintShown");
        QTest::newRow("add") << QStringLiteral("add") << false;
        QTest::newRow("edit") << QStringLiteral("edit") << true;
    }
    void productDialogHintAndPriceGroup()
    {
        QFETCH(QString, mode);
        QFETCH(bool, hintShown);
        ScriptedPrompter p;
        // With 辅助类别 switched on in both modes, a hint that does not show when adding is due to the
        // mode and not to a hidden field beside it.
        for (const auto& option : kProductOptions)
            switchOn(option.first, true);
        CShangpinDlg dlg;
        dlg.m_strMode = mode;
        if (mode == QLatin1String("edit")) {
            categories::add(conn, 0, "Food");
            // Editing needs a product that exists. The dialog is given its spid and no other
            // field, and the category is added first because the product names it.
            dlg.m_product.spid = product(QStringLiteral("梨"), QStringLiteral(" Food"));
            QVERIFY(dlg.m_product.spid > 0);
        }
        // Set as the last act of the step. If the dialog never opened or a check ended the step
        // early, the test would otherwise reach its end without having looked at anything.
        bool seen = false;
        whenModal<CShangpinDlg>([&seen, hintShown](CShangpinDlg* d) {
            QLabel* hint = nullptr;
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("通常标注商品颜色"))
                    hint = l;
            // The label has to exist in both modes; only its visibility differs, and that is
            // compared below.
            QVERIFY(hint);
            QVERIFY(d->auxCombo()->isVisible());
            QCOMPARE(hint->isVisible(), hintShown);
            if (hintShown) {
                // Positions of widgets with different parents cannot be compared directly, so both
                // are mapped into the dialog's coordinates first.
                const QRect combo(d->auxCombo()->mapTo(d, QPoint(0, 0)), d->auxCombo()->size());
                const QRect below(hint->mapTo(d, QPoint(0, 0)), hint->size());
                QVERIFY2(below.top() >= combo.bottom(), "the hint is not below 辅助类别");
                // The two ranges overlap from left to right: a combo from 100 to 200 and a hint
                // from 150 to 300 pass, a hint that starts at 210 does not.
                QVERIFY2(below.left() < combo.right() && below.right() > combo.left(),
                         "the hint does not stand under 辅助类别");
            }
            QGroupBox* prices = nullptr;
            for (QGroupBox* g : d->findChildren<QGroupBox*>())
                if (g->title() == QStringLiteral("定价信息"))
                    prices = g;
            QVERIFY2(prices, "no group 定价信息");
            QVERIFY(prices->isVisible());
            // Reading the property avoids a cast; a parent that has no title gives an empty string
            // and fails the comparison.
            QCOMPARE(prices->parentWidget()->property("title").toString(), QStringLiteral("辅助信息"));
            for (const char* field : {"linshou", "zhekou", "huiyuanjia", "pifajia"}) {
                QVERIFY2(prices->isAncestorOf(d->edit(QLatin1String(field))), field);
                QVERIFY2(d->edit(QLatin1String(field))->isVisible(), field);
            }
            // The counterpart: code, item number and specification stand outside the price group,
            // so a group around the whole form would not pass.
            for (const char* field : {"bianma", "huohao", "guige"})
                QVERIFY2(!prices->isAncestorOf(d->edit(QLatin1String(field))), field);
            seen = true;
        });
        dlg.DoModal();
        QVERIFY(seen);
        QCOMPARE(p.messages, QStringList());
    }

    void productExportInEntryOrder()
    {
        ScriptedPrompter p;
        // The export goes into a folder below this root, so it is pointed at the test's own folder
        // before the view is used.
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
        const qint64 food = categories::add(conn, 0, "Food");
        categories::add(conn, food, "Fruit");
        categories::add(conn, 0, "Drinks");
        // Entered as B, A, C, so that the order of entry differs from the order by name. Sorted by
        // name the screen shows A, B, while the file has to hold B, A.
        for (const auto& [name, quan] : QList<QPair<QString, QString>>{{"B", " Food/Fruit"}, {"A", " Food"}, {"C", " Drinks"}})
            QVERIFY(product(name, quan) > 0);
        CShangpinView view;
        // The filter takes in Food and what lies below it; C under Drinks must be missing from
        // both the grid and the file.
        view.tree()->setCurrentItem(treeItem(view.tree(), "Food"));
        view.frame()->pager().setSort(QStringLiteral("a.spming"), false);
        view.frame()->RefreshGrid();
        QCOMPARE(column(view.frame(), "spming"), (QStringList{"A", "B"}));
        // Gives the path of the file, or an empty string when nothing was exported; the reason is
        // then the prompter's last message, which the check prints.
        const QString path = view.OnExportExcel(false);
        QVERIFY2(!path.isEmpty(), qPrintable(p.last()));
        QVERIFY(path.contains(QStringLiteral("/导出商品信息/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        // No option is switched on in this test, and still the file has every column: what the
        // grid hides does not limit the export.
        QCOMPARE(sheet.columns, (QStringList{"商品名称", "商品编码", "货号", "类别", "辅助类别", "规格", "计量单位", "产地",
                                             "零售价", "折扣", "成交价", "会员价", "批发价"}));
        QCOMPARE(sheet.rows.size(), 2);  // the filter, in the order entered
        QCOMPARE(sheet.rows[0][0], QStringLiteral("B"));
        QCOMPARE(sheet.rows[0][3], QStringLiteral(" Food/Fruit"));
        QCOMPARE(sheet.rows[1][0], QStringLiteral("A"));
        QCOMPARE(column(view.frame(), "spming"), (QStringList{"A", "B"}));  // the screen keeps its sort
        // Level 2 on "商品信息" may export.
        masterfixture::signIn(QStringLiteral("一般用户"));
        // Without this row the same user is refused, as productListTreeAndDeletes shows at its
        // end. The view was built under the earlier sign-in, so the right has to be looked up at
        // the time of the export.
        QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", "E01"}, {"lei", kFnProducts}, {"quanxian", 2}}, "qxid") > 0);
        QVERIFY(!view.OnExportExcel(false).isEmpty());
    }

    void productListTreeAndDeletes()
    {
        ScriptedPrompter p;
        const qint64 food = categories::add(conn, 0, "Food");
        categories::add(conn, food, "Fruit");
        // Begins with the letters of Food without belonging to it; a filter that compared only the
        // start of the path would count C and D under Food as well.
        categories::add(conn, 0, "Foodstuff");
        const qint64 a = product("A", " Food/Fruit");
        const qint64 b = product("B", " Food");
        product("C", " Foodstuff");
        product("D", " Foodstuff");
        CShangpinView view;
        CListFrame* f = view.frame();
        // rowCount() is read only after waitForCount(), here and after each later change of the
        // list; the loaded rows read through column() need no such wait.
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), qint64(4));
        // A category shows its own subtree, never a name that merely begins alike.
        view.tree()->setCurrentItem(treeItem(view.tree(), "Food"));
        QVERIFY(f->waitForCount());
        // A in Food/Fruit and B in Food itself. Choosing Fruit below narrows this to A, and the
        // top item brings back all four.
        QCOMPARE(f->pager().rowCount(), qint64(2));
        view.tree()->setCurrentItem(treeItem(view.tree(), "Food/Fruit"));
        QCOMPARE(column(f, "spming"), QStringList{"A"});
        view.tree()->setCurrentItem(view.tree()->topLevelItem(0));
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), qint64(4));

        // Single delete: asked by name; a product in use stays.
        QVERIFY(conn.Insert("dian.djxiaoshou", {{"userid", 1}, {"spid", b}}, "djxsid") > 0);
        view.deleteKey();  // first row, answered No
        QCOMPARE(p.questions.last(), askDeleteProduct("A"));
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), qint64(4));
        // Row 1 is B. The question is answered Yes this time, so what keeps the product is the
        // check for its use and not the answer.
        f->grid()->setCurrentIndex(f->grid()->model()->index(1, 1));
        p.answerYes();
        view.OnDeleteRecord();
        QCOMPARE(p.last(), kProductInUse);
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), qint64(4));

        // Batch: every row ticked; the one in use is named and kept, the rest go.
        view.OnBatchDeleteMode(true);
        QVERIFY(!view.selectAllBox()->isHidden());
        // A click in this mode turns the tick of the row over: the first ticks A, the second takes
        // the tick away.
        view.OnClickGrid(0);
        QCOMPARE(view.tickedIds(), QList<qint64>{a});
        view.OnClickGrid(0);
        QVERIFY(view.tickedIds().isEmpty());
        view.OnSelectAll(true);
        // All four are ticked, B among them, so one batch meets both cases: A, C and D go, and B
        // is named on a line of its own below the message.
        QCOMPARE(view.tickedIds().size(), 4);
        p.answerYes();
        view.OnDeleteRecord();
        QCOMPARE(p.questions.last(), kAskBatchDelete);
        QCOMPARE(p.last(), kProductInUse + "\nB");
        QCOMPARE(column(f, "spming"), QStringList{"B"});
        // The ticks and the box are cleared after the batch, so B, which was kept, is not still
        // marked for the next one.
        QVERIFY(view.tickedIds().isEmpty());
        QVERIFY(!view.selectAllBox()->isChecked());
        QCOMPARE(masterfixture::logTexts().last(), kLogDeleteProduct);
        QVERIFY(view.exportImportMenu()->actions().size() == 2);
        QCOMPARE(view.exportImportMenu()->actions().at(0)->text(), QStringLiteral("导出EXCEL"));
        QCOMPARE(view.exportImportMenu()->actions().at(1)->text(), QStringLiteral("EXCEL导入"));

        // The view is still in batch mode and was built with full rights; each action has to
        // refuse by itself. A refused export gives an empty path, the same result as a failed one.
        masterfixture::signIn(QStringLiteral("一般用户"));
        view.OnDeleteRecord();
        QCOMPARE(p.last(), kRefused);
        view.OnImportExcel();
        QCOMPARE(p.last(), kRefused);
        QCOMPARE(view.OnExportExcel(false), QString());
        QCOMPARE(p.last(), kRefused);
    }
};

MIRL_TEST_MAIN(TestMasterDialogs)
#include "tst_masterdialogs.moc"
