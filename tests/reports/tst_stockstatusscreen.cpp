// The current stock screen in the main window: opened by its command, a
// warehouse, a category and a page chosen, the whole list exported and read
// back; what an ordinary user sees and may export; the books test that
// closes it; page buttons and running numbers; the stock in every
// warehouse from the row menu.
#include "ReportWindow.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "reports/StockStatus.h"
#include "reports/ui/CkkcfbDlg.h"
#include "reports/ui/KucunView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include "support/TestMain.h"

#include <QtTest>

using namespace stockfixture;

namespace {
// The order matters: the tests address sheet columns by position, so index 8 is 商品库存, 9 is 均价 and
// 10 is 商品总价.
const QStringList kExportCaptions{"商品名称", "商品编码", "商品货号", "规格", "类别", "辅助类别",
                                  "产地",     "单位",     "商品库存", "均价", "商品总价"};

// The tooltip is the only key to a page button. A null result means no button carries that exact
// text, and the callers use the result at once, so the tips they pass must match to the character.
QPushButton* pageButton(CKucunView* v, const QString& tip)
{
    for (QPushButton* b : v->frame()->findChildren<QPushButton*>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

void chooseCategory(CKucunView* v, const QString& name)
{
    // The recursive flag reaches nested nodes as well as top-level ones, and the exact match keeps
    // a short name such as 衣 from hitting a longer one that contains it.
    const auto items = v->categoryTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // A failed QVERIFY here marks the test as failed but returns only from this helper; the
    // calling test goes on.
    QVERIFY(!items.isEmpty());
    v->categoryTree()->setCurrentItem(items.first());
}
}

class TestStockStatusScreen : public QObject {
    Q_OBJECT
    TestDb db;
    // One main window serves the whole run; cleanup() closes its screens after each test, so each
    // test opens a screen of its own.
    CMainFrame* frame = nullptr;
    Ids ids;

    // Opens the screen by its command and lets its books test run.
    CKucunView* open() { return reportwindow::open<CKucunView>(frame, cmd::OnOpenKucun); }

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }
    void init() { ids = seed(); }
    void cleanup() { reportwindow::closeScreens(frame); }

    void warehouseCategoryPageAndExport()
    {
        ScriptedPrompter p;
        // Adds 外套000 to 外套119 under 衣, each with 2 units in 总仓 only. With the two seeded products
        // that makes 122 rows, hence two pages of 100. The zero padding keeps the names at three
        // digits, so a name tells its place in the order.
        for (int i = 0; i < 120; ++i)
            addProduct(QStringLiteral("外套%1").arg(i, 3, 10, QLatin1Char('0')), ids.clothes, 2, ids.wh1, 3);
        CKucunView* v = open();
        QVERIFY(v);
        // The status label shows the record count, so the count has to be in before the label is
        // read.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:122条,2页,每页显示100,当前第1页"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("全部仓库"));

        v->chooseWarehouse(ids.wh2);
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("分仓"));
        QCOMPARE(reportwindow::cellText(v, 0, "商品名称"), QStringLiteral("衬衫"));
        // The shirt has 3 units here and 5 in 总仓; ordinaryUser() sees the sum, 8.
        QCOMPARE(reportwindow::cellText(v, 0, "商品库存"), QStringLiteral("3"));
        // Rows 0 and 1 hold the seeded products, so the first coat is row 2. Choosing a warehouse
        // changes the figures and does not drop products without stock there.
        QCOMPARE(reportwindow::cellText(v, 2, "商品库存"), QStringLiteral("0"));  // 外套000 lies in 总仓 only
        // "  小计:" and "  总计:" after the page's 100 rows.
        QCOMPARE(reportwindow::gridOf(v)->index(100, 0).data().toString(), QStringLiteral("  小计:"));
        QCOMPARE(reportwindow::gridOf(v)->index(101, 0).data().toString(), QStringLiteral("  总计:"));
        // The totals row sits at index 101, after the 100 data rows and the subtotal. The shirt's
        // 3 units leave 2.5 of the 5.5 to the other seeded product, as the coats add 0 in this
        // warehouse.
        QCOMPARE(reportwindow::cellText(v, 101, "商品库存"), QStringLiteral("5.5"));
        QCOMPARE(reportwindow::cellText(v, 101, "商品总价"), QStringLiteral("40.00"));

        chooseCategory(v, QStringLiteral("衣"));
        QVERIFY(v->frame()->waitForCount());
        // The shirt and the 120 coats make 121; the other seeded product belongs to a different
        // category.
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:121条,2页,每页显示100,当前第1页"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("分仓"));  // the category leaves the warehouse
        v->frame()->OnNextPage();
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:121条,2页,每页显示100,当前第2页"));
        QCOMPARE(reportwindow::gridOf(v)->index(0, 0).data().toString(), QStringLiteral("1"));  // numbered from 1 on every page
        // The shirt and 外套000 to 外套098 fill the 100 rows of page one, so page two starts with
        // 外套099.
        QCOMPARE(reportwindow::cellText(v, 0, "商品名称"), QStringLiteral("外套099"));
        QVERIFY(!pageButton(v, QStringLiteral("下一页"))->isEnabled());
        QVERIFY(pageButton(v, QStringLiteral("上一页"))->isEnabled());
        // A warehouse chosen on a later page stays on it.
        v->chooseWarehouse(ids.wh1);
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:121条,2页,每页显示100,当前第2页"));
        QCOMPARE(reportwindow::cellText(v, 0, "商品库存"), QStringLiteral("2"));

        // The whole filter in product order, every column, whatever the page and sort.
        v->frame()->grid()->horizontalHeader()->sectionClicked(reportwindow::captionColumn(v, "商品名称"));
        const QString path = v->frame()->OnExportExcel(false);
        // An empty path means the export failed; the prompter's last message then serves as the
        // failure text.
        QVERIFY2(!path.isEmpty(), qPrintable(p.last()));
        QVERIFY(path.contains(QStringLiteral("/JQT_RIR_Data/Data/导出库存状况信息/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns, kExportCaptions);
        // The category still applies, which gives 121 rows instead of 122, while the current page
        // with its 21 rows does not limit the file.
        QCOMPARE(sheet.rows.size(), 121);
        QCOMPARE(sheet.rows.first().first(), QStringLiteral("衬衫"));
        QCOMPARE(sheet.rows.first().at(8), QStringLiteral("5"));  // 总仓's figures
        QCOMPARE(sheet.rows.last().first(), QStringLiteral("外套119"));

        // Showing all drops both the warehouse and the category and goes back to page one, so the
        // count returns to 122.
        v->OnShowAll();
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("全部仓库"));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:122条,2页,每页显示100,当前第1页"));
    }

    void ordinaryUser_data()
    {
        uitest::addExportLevels({1, 2, 3});
    }
    void ordinaryUser()
    {
        QFETCH(int, level);
        ScriptedPrompter p;
        docfixture::grantRights({{stockstatus::kFunction, level}});
        CKucunView* v = open();
        QVERIFY(v);
        // An ordinary user sees quantities on the screen, but the price and amount columns are
        // hidden.
        QVERIFY(!v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "商品库存")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "均价")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "商品总价")));
        ExcelSheet sheet;
        // A false result leaves no sheet to compare, so the data row ends here.
        if (!uitest::exportByLevel(v->frame(), level, p, &sheet))
            return;
        QCOMPARE(sheet.columns, kExportCaptions);
        QCOMPARE(sheet.rows.size(), 2);
        // The shirt over all warehouses: 5 + 3 = 8 units at 10 make 80. The file carries the two
        // columns that the grid hides.
        QCOMPARE(sheet.rows[0].mid(8), (QStringList{"8", "10", "80"}));
    }

    void productColumnsFollowTheSwitches()
    {
        // The switch has to be written before the screen opens, because the columns are set up
        // from it then. The grid's caption is 货号, while the export calls the same column 商品货号.
        QVERIFY(docfixture::exec("UPDATE dian.shezhi SET canshu='0' WHERE lei='shangpin' AND ming='货号'"));
        CKucunView* v = open();
        QVERIFY(v);
        QVERIFY(!v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "商品编码")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "货号")));
        // Read again at every refresh.
        QVERIFY(docfixture::exec("UPDATE dian.shezhi SET canshu='1' WHERE lei='shangpin' AND ming='货号'"));
        v->RefreshGrid();
        QVERIFY(!v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "货号")));
    }

    void booksNotOpenClosesTheScreen()
    {
        ScriptedPrompter p;
        QVERIFY(docfixture::exec("DELETE FROM dian.kaizhang"));
        // A screen that closes itself during its books test comes back from open() as null.
        QVERIFY(!open());
        QCOMPARE(p.messages, QStringList{stockstatus::kBooksNotOpen});
    }

    void noRowsDisablesPaging()
    {
        // The products stay; only their stock rows go. The list still comes out empty, so a
        // product needs a stock row to be listed.
        QVERIFY(docfixture::exec("DELETE FROM dian.kucun"));
        CKucunView* v = open();
        QVERIFY(v);
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:0条,0页,每页显示100,当前第1页"));
        for (const char* tip : {"第一页", "上一页", "下一页", "最后一页"})
            QVERIFY2(!pageButton(v, QString::fromUtf8(tip))->isEnabled(), tip);
        QCOMPARE(reportwindow::gridOf(v)->rowCount(), 2);  // "  小计:" and "  总计:" alone
        // Nothing to show a warehouse distribution of.
        v->OnStockByWarehouse();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void stockByWarehouse()
    {
        ScriptedPrompter p;
        CAdoConn c;
        // The third warehouse never receives any scarf, which shows that the dialog lists a
        // warehouse without stock as 0.
        c.Insert("dian.cangku", {{"userid", 1}, {"cangku", QStringLiteral("三仓")}}, "ckid");
        const qint64 scarf = addProduct(QStringLiteral("围巾"), ids.clothes, 5, ids.wh2, 6);
        CCkkcfbDlg dlg(scarf);
        QVERIFY(dlg.load());
        QCOMPARE(dlg.productName(), QStringLiteral("围巾"));
        QTableWidget* g = dlg.grid();
        // Three warehouses and the totals row.
        QCOMPARE(g->rowCount(), 4);
        QStringList got;
        // The totals row may have no item in column 2, so a missing one is read as empty text.
        // This is why its expected string has two spaces before the 5: caption, space, nothing,
        // space, figure.
        for (int r = 0; r < 4; ++r)
            got << g->item(r, 0)->text() + " " + (g->item(r, 2) ? g->item(r, 2)->text() : QString()) + " "
                       + g->item(r, 3)->text();
        QCOMPARE(got, (QStringList{"1 总仓 0", "2 分仓 5", "3 三仓 0", "  合计:  5"}));

        // An id far above the newest product's stands for a product that does not exist; load()
        // then reports it and returns false.
        CCkkcfbDlg unknown(scarf + 1000);
        QVERIFY(!unknown.load());
        QCOMPARE(p.messages, QStringList{stockstatus::kUnknownProduct});

        // From the screen: the totals rows open nothing.
        CKucunView* v = open();
        QVERIFY(v);
        // The last row of the grid is the grand total, which belongs to no product.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(reportwindow::gridOf(v)->rowCount() - 1, 1));
        v->OnStockByWarehouse();
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below for its
// meta-object to be built.
MIRL_TEST_MAIN(TestStockStatusScreen)
#include "tst_stockstatusscreen.moc"
