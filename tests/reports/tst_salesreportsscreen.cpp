// The sales totals screens in the main window: product sales status with a
// store chosen on a later page, a category and the export of what it lists;
// the right to export; the hand-over of a product, a store or an employee to
// the sales lines; performance sorted by a title; and the sales curve's
// print table, filled once before the choice of curve, and the chosen
// curve's print view.
#include "ReportWindow.h"
#include "SalesTotalsFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "printing/PrintHandOff.h"
#include "printing/ui/PrintView.h"
#include "reports/MonthlySales.h"
#include "reports/SalesPerformance.h"
#include "reports/SalesStatus.h"
#include "reports/ui/GroupHeader.h"
#include "reports/ui/SpxsView.h"
#include "reports/ui/SpxsmxView.h"
#include "reports/ui/SpxsyejiView.h"
#include "reports/ui/SpxsyueView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlRecord>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include "support/TestMain.h"

#include <QtTest>

namespace {

// Picks the category as a user would, by making its tree item current. A name the tree lacks fails
// the test here, but QVERIFY returns only from this helper, so the caller's next lines still run.
void chooseCategoryOf(CReportView* v, const QString& name)
{
    // Without MatchRecursive, findItems looks at the top-level items alone. The match is on the
    // whole name, so "衣" does not hit a longer name that contains it.
    const auto items = v->categoryTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    v->categoryTree()->setCurrentItem(items.first());
}

// Reads a cell by its position, for the labels of the totals rows in column 0. The text is
// trimmed, so "  小计:" is compared as "小计:" and the indent is not checked.
QString gridText(CReportView* v, int row, int column)
{
    return reportwindow::gridOf(v)->index(row, column).data().toString().trimmed();
}

// The print table of the curve as "tjtuid yue shu jine" rows, in month order.
QStringList curveTable()
{
    CAdoConnPrint c;
    QStringList out;
    // Sorted by the number and not by the text, where "10" would come before "2" and the months
    // would not line up with the expected list.
    c.ForEach(Sql("select tjtuid, yue, shu, jine from tjxstubiao order by cast(tjtuid as integer)"),
              [&](const QSqlRecord& r) {
                  out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                     r.value(3).toString()}
                             .join(QLatin1Char(' '));
                  return true;
              });
    return out;
}
}

// The tests share one main window and database. Each starts from freshly seeded data and ends with
// its screens closed, so what it counts (views, rows, messages) comes from itself alone.
class TestSalesReportsScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    // Filled anew by init() before every test, so ids are to be read inside a test and not kept
    // from one to the next.
    totalsfixture::Ids ids;
    template <typename View>
    View* open(const char* command)
    {
        // The period choice answers "cancelled" from the start, so no test here waits for a
        // dialog. A test that needs a month sets choosePeriod again after opening, as
        // productHandOver does.
        return reportwindow::open<View>(frame, command, [](View* v) { v->choosePeriod = [] { return std::nullopt; }; });
    }

    // Goes through the MDI windows in the order they were created and keeps those holding a print
    // view; qobject_cast gives null for the other screens. first() is therefore the oldest print
    // view.
    QList<CPrintView*> printViews() const
    {
        QList<CPrintView*> out;
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (auto* v = qobject_cast<CPrintView*>(w->widget()))
                out << v;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }
    void init()
    {
        ids = totalsfixture::seed();
        // The page size lives in the global theApp and outlasts a test. The page counts and the
        // "每页显示100" in the status texts rest on it.
        theApp.m_nPageShangpin = 100;
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void storeKeepsThePageAndTheExportFollowsTheScreen()
    {
        ScriptedPrompter p;
        // Three digits keep the names in number order, 外套000 to 外套249. Each coat sells 2 for 6 in
        // store 1; with the two products the seed has sold, the list comes to 252.
        for (int i = 0; i < 250; ++i)
            totalsfixture::addSales(stockfixture::addProduct(QStringLiteral("外套%1").arg(i, 3, 10, QLatin1Char('0')), ids.clothes),
                                   2, 6, ids.store1);
        auto* v = open<CSpxsView>(cmd::OnOpenSpxs);
        QVERIFY(v);
        // The status text is compared only after waitForCount, here and after each later choice,
        // because it carries the number of records and pages.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:252条,3页,每页显示100,当前第1页"));
        QCOMPARE(v->warehouseLabel()->text(), salesstatus::kAllStores);
        v->frame()->OnLastPage();
        // Chosen while the last page is shown. Store 1 has 251 products, still three pages, so
        // page 3 exists under the new choice and the screen stays on it.
        v->chooseStore(ids.store1);
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("总店"));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:251条,3页,每页显示100,当前第3页"));
        // Page 3 starts at the 201st row. One seeded product comes before the coats, so that row
        // is the 200th coat, 外套199, and the page runs on to 外套249: 51 rows.
        QCOMPARE(reportwindow::cellText(v, 0, "商品名称"), QStringLiteral("外套199"));
        QCOMPARE(reportwindow::cellText(v, 0, "销售数量"), QStringLiteral("2"));
        // "  小计:" of the page's 51 rows, "  总计:" of the store.
        QCOMPARE(gridText(v, 51, 0), QStringLiteral("小计:"));
        // 51 coats at 6 each make 306.
        QCOMPARE(reportwindow::cellText(v, 51, "销售金额"), QStringLiteral("306.00"));
        QCOMPARE(gridText(v, 52, 0), QStringLiteral("总计:"));
        // The coats give 250 × 2 = 500 pieces and 250 × 6 = 1500; the seeded product of store 1
        // adds 5 pieces and 50.
        QCOMPARE(reportwindow::cellText(v, 52, "销售数量"), QStringLiteral("505"));
        QCOMPARE(reportwindow::cellText(v, 52, "销售金额"), QStringLiteral("1550.00"));

        // A store and a category: the sheet holds what the screen lists.
        v->chooseStore(ids.store2);
        // Comes after the store choice and must not undo it: the one record left is what store 2
        // sold in this category. The page falls back to 1, as no third page is left.
        chooseCategoryOf(v, QStringLiteral("衣"));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:1条,1页,每页显示100,当前第1页"));
        const QString path = v->frame()->OnExportExcel(false);
        // An empty path means no file was written; the last message of the prompter is then
        // printed as the reason.
        QVERIFY2(!path.isEmpty(), qPrintable(p.last()));
        QVERIFY(path.contains(QStringLiteral("/JQT_RIR_Data/Data/导出商品销售状况/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns, (QStringList{"商品名称", "商品编码", "商品货号", "类别", "辅助类别", "规格", "产地",
                                             "单位", "销售数量", "销售均价", "销售金额"}));
        // Only the product's row: the subtotal and total rows of the grid are not exported.
        QCOMPARE(sheet.rows.size(), 1);
        QCOMPARE(sheet.rows[0].first(), QStringLiteral("衬衫"));
        // The last three columns are quantity, average price and amount, 3 × 10 = 30. The sheet
        // holds "30" where the grid would show two decimals.
        QCOMPARE(sheet.rows[0].mid(8), (QStringList{"3", "10", "30"}));

        // The root of the tree shows all, the store dropped as well.
        chooseCategoryOf(v, QStringLiteral("全部商品"));
        QCOMPARE(v->warehouseLabel()->text(), salesstatus::kAllStores);
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:252条,3页,每页显示100,当前第1页"));
    }

    void exportRight_data()
    {
        uitest::addExportLevels({1, 2, 3});
    }
    void exportRight()
    {
        QFETCH(int, level);
        ScriptedPrompter p;
        docfixture::grantRights({{salesstatus::kFunction, level}});
        auto* v = open<CSpxsView>(cmd::OnOpenSpxs);
        QVERIFY(v);
        ExcelSheet sheet;
        // False ends this data row early, as there is then no sheet to look into; the rows below
        // are checked only for a level that yields one.
        if (!uitest::exportByLevel(v->frame(), level, p, &sheet))
            return;
        // The two products sold in the seed, without the totals rows.
        QCOMPARE(sheet.rows.size(), 2);
    }

    void productHandOver_data()
    {
        QTest::addColumn<bool>("oneStore");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("storeLabel");
        QTest::newRow("all stores") << false << QStringList{"XS-1", "LS-1", "XT-1"} << "全部门店";
        QTest::newRow("分店") << true << QStringList{"LS-1"} << "门店:分店";
    }
    void productHandOver()
    {
        QFETCH(bool, oneStore);
        QFETCH(QStringList, numbers);
        QFETCH(QString, storeLabel);
        salesfixture::addLines(ids);
        auto* v = open<CSpxsView>(cmd::OnOpenSpxs);
        QVERIFY(v);
        // Set after opening, because it is OnShowDetail that has to use it: the month goes along
        // with the product to the sales lines.
        v->choosePeriod = [] { return reportwindow::monthChosen(2024, 5); };
        if (oneStore)
            v->chooseStore(ids.store2);
        // The totals rows open nothing.
        const int views = frame->mdiArea()->subWindowList().size();
        // The last row of the grid is the total. The number of subwindows taken just before shows
        // whether OnShowDetail opened anything for it.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(reportwindow::gridOf(v)->rowCount() - 1, 2));
        v->OnShowDetail();
        QCOMPARE(frame->mdiArea()->subWindowList().size(), views);
        // The shirt's lines of May 2024, of the store chosen.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(0, 2));
        v->OnShowDetail();
        QCoreApplication::processEvents();
        // The cast gives null for a view of another class, so the check below proves both that a
        // screen opened and that it is the sales lines.
        auto* lines = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
        QVERIFY(lines);
        QCOMPARE(reportwindow::columnShown(lines, QStringLiteral("单据编号")), numbers);
        QCOMPARE(lines->productLabel()->text(), QStringLiteral("商品:衬衫"));
        QCOMPARE(lines->storeLabel()->text(), storeLabel);
        QCOMPARE(lines->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
    }

    void performanceSortedAndHandedOver()
    {
        salesfixture::addLines(ids);
        auto* v = open<CSpxsyejiView>(cmd::OnOpenSpxsyeji);
        QVERIFY(v);
        QCOMPARE(reportwindow::cellText(v, 0, "员工名称"), QStringLiteral("李四"));
        // Two employees take rows 0 and 1, so the totals stand in row 2.
        QCOMPARE(gridText(v, 2, 0), QStringLiteral("合计:"));
        QCOMPARE(reportwindow::cellText(v, 2, "销售数量"), QStringLiteral("10.5"));
        QCOMPARE(reportwindow::cellText(v, 2, "销售金额"), QStringLiteral("100.00"));
        // Emits the header's own signal, as a click on the title would. The column is looked up by
        // its caption, so the test does not depend on the column order.
        v->frame()->grid()->horizontalHeader()->sectionClicked(reportwindow::captionColumn(v, "销售金额"));
        // The order has turned: 王五 leads and 李四 has moved to row 1, the row picked next. The
        // hand-over must therefore follow the sorted rows and not the order they were first read
        // in.
        QCOMPARE(reportwindow::cellText(v, 0, "员工名称"), QStringLiteral("王五"));
        // 李四's lines, every period.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(1, 2));
        v->OnShowDetail();
        QCoreApplication::processEvents();
        auto* lines = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
        QVERIFY(lines);
        // One entry per sales line and not per document, so LS-1 appears three times.
        QCOMPARE(reportwindow::columnShown(lines, QStringLiteral("单据编号")), (QStringList{"LS-1", "LS-1", "LS-1", "LT-1"}));
        QCOMPARE(lines->handlerLabel()->text(), QStringLiteral("经手人:李四"));
        QCOMPARE(lines->periodLabel()->text(), QStringLiteral("所有时间"));
    }

    void performanceBooksNotOpen()
    {
        ScriptedPrompter p;
        // Must come before opening, since the screen checks the books while it opens: it gives no
        // view and shows exactly one message.
        QVERIFY(docfixture::exec("DELETE FROM dian.kaizhang"));
        QVERIFY(!open<CSpxsyejiView>(cmd::OnOpenSpxsyeji));
        QCOMPARE(p.messages, QStringList{salesperformance::kBooksNotOpen});
    }

    // 销售曲线图 writes the total's twelve months into the print table before
    // the choice (a cancelled choice leaves them), and the chosen curve's
    // print takes that table as it stands: each row is written once.
    void salesCurveFillsItsTableOnce()
    {
        ScriptedPrompter p;
        auto* v = open<CSpxsyueView>(cmd::OnOpenSpxsyue);
        QVERIFY(v);
        QStringList expected;
        const QStringList quantities = v->totalQuantities(), amounts = v->totalAmounts();
        // The months count from 1 and the lists from 0, so month 5 reads index 4. The expected
        // rows come from the totals on the screen, so table and screen are held against each
        // other.
        for (int m = 1; m <= 12; ++m)
            expected << QStringLiteral("%1 %1月 %2 %3").arg(m).arg(quantities.at(m - 1), amounts.at(m - 1));
        QStringList atChoice;
        // Reads the table at the very moment the choice is asked for, then cancels. This shows
        // that the rows were written before the question and not after it.
        v->chooseMeasure = [&atChoice]() -> std::optional<monthlysales::Measure> {
            atChoice = curveTable();
            return std::nullopt;
        };
        v->OnSalesCurve();
        QCOMPARE(atChoice, expected);
        QCOMPARE(curveTable(), expected);
        QVERIFY(printViews().isEmpty());

        CAdoConnPrint c;
        QVERIFY(c.ExecuteSQL(Sql("CREATE TABLE curve_writes (tjtuid text)")));
        // Notes every insert from here on. A table cleared and filled a second time would look the
        // same to curveTable(), but would leave 24 notes in place of 12. The cancelled run above
        // is not counted.
        QVERIFY(c.ExecuteSQL(Sql("CREATE TRIGGER curve_written AFTER INSERT ON tjxstubiao "
                                 "BEGIN INSERT INTO curve_writes VALUES (new.tjtuid); END")));
        // Runs also when a check below returns early, so the trigger does not stay on the print
        // table. The trigger goes first because it writes to curve_writes. The guard is declared
        // after c and so ends before it.
        const auto dropCounter = qScopeGuard([&c] {
            c.ExecuteSQL(Sql("DROP TRIGGER curve_written"));
            c.ExecuteSQL(Sql("DROP TABLE curve_writes"));
        });
        v->chooseMeasure = [] { return std::optional<monthlysales::Measure>(monthlysales::Measure::Amount); };
        v->OnSalesCurve();
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        QCOMPARE(printViews().size(), 1);
        QCOMPARE(printViews().first()->request().title, QStringLiteral("商品月销售金额分析"));
        QCOMPARE(printViews().first()->data().rows.size(), 12);
        QCOMPARE(curveTable(), expected);
        // Twelve months, one insert each: opening the print view has not written the table again.
        QCOMPARE(c.Scalar(Sql("SELECT count(*) FROM curve_writes")).toInt(), 12);
    }
};

MIRL_TEST_MAIN(TestSalesReportsScreen)
#include "tst_salesreportsscreen.moc"
