// Sales by customer and sales profit in the main window: the customer rows
// with "  小计:" and "  总计:", "查看明细" into that customer's sales lines,
// the export right at level 3 and its refusal; the profit totals row, the
// period and store choices, 显示全部, a row's document in its mode, the
// export without reversed rows, the advanced query reaching the screen that
// asked for it; both screens closed when the books are not open.
#include "ReportWindow.h"
#include "SalesFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/FindDlg.h"
#include "controls/ui/picker/GjcxDlg.h"
#include "reports/SalesByCustomer.h"
#include "reports/SalesProfit.h"
#include "reports/ui/SpxsdwView.h"
#include "reports/ui/SpxslrView.h"
#include "reports/ui/SpxsmxView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace salesfixture;

namespace {
using reportwindow::cellText;
using reportwindow::gridOf;

// The cells of row `row` under the captions.
QStringList rowShown(CReportView* v, int row, const QStringList& captions)
{
    // The values come back in the order of the captions given, so an expected list has to follow
    // the same order.
    QStringList out;
    for (const QString& c : captions)
        out << cellText(v, row, c);
    return out;
}

// The order fixes how the expected rows below are read: name, sold, returned, net amount.
const QStringList kCustomerFigures{"客户名称", "销售数量", "退货数量", "销(退)售金额"};
const QStringList kProfitFigures{"销售金额", "进价成本", "销售毛利", "销售毛利率"};
}

// One main window serves all tests; the data is seeded anew for each one and its screens are
// closed after it. The sales lines from init() feed the customer screen, while the profit screen
// needs addCosts() as well.
class TestSalesSummariesScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    Ids ids;

    // `prepare` is handed on to set up the view as part of opening it, which is how a period
    // choice can be answered before the screen first asks. Left empty, the view opens as it is.
    template <typename View>
    View* open(const char* command, const std::function<void(View*)>& prepare = {})
    {
        return reportwindow::open<View>(frame, command, prepare);
    }
    // The view keeps the lambda after this method has returned, so the period is captured by value
    // at both levels. std::nullopt opens the screen on all periods.
    CSpxslrView* openProfit(std::optional<ChosenPeriod> period)
    {
        return open<CSpxslrView>(cmd::OnOpenSpxslr, [period](CSpxslrView* v) { v->choosePeriod = [period] { return period; }; });
    }
    // Made so that each filter drops a different row: May leaves out XS-4, store 2 leaves out XS-1
    // and LS-3. LS-3 is reversed, so it is listed but adds nothing to the totals.
    void addCosts()
    {
        const QString xs = QStringLiteral("销售单");
        addCost({xs, "XS-1", ids.shirt, ids.store1, ids.handler1, 100, 60, 0, "2024-05-02 10:00:00"});
        addCost({xs, "XS-2", ids.sock, ids.store2, ids.handler1, 50, 30, 0, "2024-05-20 10:00:00"});
        addCost({QStringLiteral("零售单"), "LS-3", ids.hat, ids.store1, ids.handler2, 200, 100, 1, "2024-05-10 10:00:00"});
        addCost({xs, "XS-4", ids.hat, ids.store2, ids.handler2, 20, 10, 0, "2024-06-01 10:00:00"});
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
        // The ids must be renewed before addLines, which files its sales lines under them.
        ids = seed();
        addLines(ids);
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void customersShownAndTheirLinesOpened()
    {
        auto* v = open<CSpxsdwView>(cmd::OnOpenSpxsdw);
        QVERIFY(v);
        // 客户甲: XS-1 (4 sold, 300) and XT-1 (2 back, 100); 客户乙's only line is reversed.
        QCOMPARE(gridOf(v)->rowCount(), 3);
        // 300 sold less 100 taken back gives 200.00.
        QCOMPARE(rowShown(v, 0, kCustomerFigures), (QStringList{"客户甲", "4", "2", "200.00"}));
        // With a single customer the subtotal and the total repeat the customer's figures. The
        // name is empty because the label of a totals row stands in column 0 and not under 客户名称.
        QCOMPARE(rowShown(v, 1, kCustomerFigures), (QStringList{"", "4", "2", "200.00"}));
        QCOMPARE(gridOf(v)->index(1, 0).data().toString(), QStringLiteral("  小计:"));
        QCOMPARE(gridOf(v)->index(2, 0).data().toString(), QStringLiteral("  总计:"));
        QCOMPARE(rowShown(v, 2, kCustomerFigures), (QStringList{"", "4", "2", "200.00"}));
        QVERIFY(v->frame()->waitForCount());
        // The two totals rows of the grid do not count as records.
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:1条,1页,每页显示100,当前第1页"));

        v->choosePeriod = [] { return std::optional<ChosenPeriod>(); };  // Cancel: every period
        v->frame()->grid()->setCurrentIndex(gridOf(v)->index(0, 1));
        v->OnShowDetail();
        QCoreApplication::processEvents();
        auto* lines = qobject_cast<CSpxsmxView*>(ScreenRegistry::lastView());
        QVERIFY(lines);
        QCOMPARE(reportwindow::columnShown(lines, QStringLiteral("单据编号")), (QStringList{"XS-1", "XS-1", "XS-1", "XT-1"}));
        // Row 4 is the totals row under the four lines. It must agree with the amount of the
        // customer's row the screen was opened from.
        QCOMPARE(cellText(lines, 4, QStringLiteral("销售金额")), QStringLiteral("200.00"));  // as the customer's row
        QCOMPARE(lines->periodLabel()->text(), QStringLiteral("所有时间"));
    }

    void customerExportByRight_data()
    {
        uitest::addExportLevels({1, 3});
    }
    void customerExportByRight()
    {
        QFETCH(int, level);
        ScriptedPrompter p;
        docfixture::grantRights({{salesbycustomer::kFunction, level}});
        auto* v = open<CSpxsdwView>(cmd::OnOpenSpxsdw);
        QVERIFY(v);
        ExcelSheet sheet;
        QString path;
        // False means this level yields no sheet, and the data row ends here.
        if (!uitest::exportByLevel(v->frame(), level, p, &sheet, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("/导出单位客户销售状况/")));
        QCOMPARE(sheet.columns, (QStringList{"客户名称", "联系人", "联系电话", "联系地址", "销售数量", "退货数量", "销(退)售金额"}));
        QCOMPARE(sheet.rows.size(), 1);
        // Column 6 is the net amount. value() gives an empty text if the row is too short, which
        // reads as 0 and fails the comparison without an index error.
        QCOMPARE(sheet.rows[0].value(6).toDouble(), 200.0);
    }

    void booksNotOpenCloseBoth_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("customers") << QString::fromLatin1(cmd::OnOpenSpxsdw) << salesbycustomer::kBooksNotOpen;
        QTest::newRow("profit") << QString::fromLatin1(cmd::OnOpenSpxslr) << salesprofit::kBooksNotOpen;
    }
    void booksNotOpenCloseBoth()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        ScriptedPrompter p;
        QVERIFY(docfixture::exec("DELETE FROM dian.kaizhang"));
        // The common base class lets one test open either screen. The text made by qPrintable
        // lives until the end of this full expression, long enough for the call.
        QVERIFY(!open<CReportView>(qPrintable(command)));
        QCOMPARE(p.messages, QStringList{text});
    }

    void profitTotalsPeriodAndStore()
    {
        addCosts();
        CSpxslrView* v = openProfit(reportwindow::monthChosen(2024, 5));
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
        // The reversed LS-3 is listed with the others, yet the totals below leave it out.
        QCOMPARE(reportwindow::columnShown(v, QStringLiteral("单据编号")), (QStringList{"XS-1", "XS-2", "LS-3"}));
        // 100 + 50 = 150 sold, 60 + 30 = 90 cost, so 60 profit. The margin is taken from the
        // totals, 60 / 150 = 40.0 percent; with LS-3 the amount would be 350.
        QCOMPARE(rowShown(v, 3, kProfitFigures), (QStringList{"150.00", "90.00", "60.00", "40.0"}));
        QCOMPARE(gridOf(v)->index(3, 0).data().toString(), QStringLiteral("  合计:"));
        QVERIFY(!v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, QStringLiteral("进价成本"))));

        // 选择时间段 cancelled keeps the month; a store narrows it.
        v->choosePeriod = [] { return std::optional<ChosenPeriod>(); };
        // A cancelled choice here leaves the period as it was, unlike the customer screen's
        // hand-over, where cancelling means every period.
        v->OnSelectPeriod();
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:2024年05月"));
        QCOMPARE(reportwindow::columnShown(v, QStringLiteral("单据编号")).size(), 3);
        v->chooseStore = [this] { return ids.store2; };
        v->OnSelectStore();
        // XS-4 is also of store 2 but from June, so XS-2 alone shows that the store narrows the
        // month and does not replace it.
        QCOMPARE(reportwindow::columnShown(v, QStringLiteral("单据编号")), QStringList{"XS-2"});
        v->chooseStore = [] { return qint64(987654); };  // not the account's: nothing changes
        v->OnSelectStore();
        QCOMPARE(v->scope().did, ids.store2);

        v->choosePeriod = [] { return std::optional(reportwindow::monthChosen(2025, 1)); };
        v->OnSelectPeriod();
        // No document falls in this month, so only the totals row is left. With an amount of 0 its
        // margin is shown as 0.0.
        QCOMPARE(gridOf(v)->rowCount(), 1);
        QCOMPARE(rowShown(v, 0, kProfitFigures), (QStringList{"0.00", "0.00", "0.00", "0.0"}));

        // Drops the month and the store together: all four rows are back and the store id is 0
        // again.
        v->OnShowAll();
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间"));
        QCOMPARE(reportwindow::columnShown(v, QStringLiteral("单据编号")).size(), 4);
        QCOMPARE(v->scope().did, qint64(0));
    }

    void profitDocumentAndExport()
    {
        ScriptedPrompter p;
        addCosts();
        QString mode, number;
        // Takes the place of the retail document's dialog and notes what the screen has put into
        // theApp when it opens a document. LS-3 is a 零售单, so this is the command it has to reach.
        ScreenRegistry::registerDialog(QString::fromLatin1(cmd::OnOpenDanlinshou), [&](QWidget*) {
            mode = theApp.m_strOpenMode;
            number = theApp.m_strOpenBianhao;
        });
        CSpxslrView* v = openProfit(std::nullopt);
        QVERIFY(v);
        v->frame()->grid()->setCurrentIndex(gridOf(v)->index(2, 1));  // LS-3, reversed
        v->OnViewDocument();
        // The mode follows from the row's reversed mark, which LS-3 alone carries.
        QCOMPARE(mode, QStringLiteral("hong"));
        QCOMPARE(number, QStringLiteral("LS-3"));

        const QString path = v->frame()->OnExportExcel(false);
        QVERIFY(path.contains(QStringLiteral("/导出商品销售利润分析/")));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.columns.size(), 18);
        QCOMPARE(sheet.columns.mid(10, 3), (QStringList{"计量单位", "销售金额", "商品进价"}));
        QStringList numbers;
        for (const QStringList& r : sheet.rows)
            numbers << r.first();
        // LS-3 is missing although the grid lists it: the export leaves out reversed rows. XS-4 of
        // June is there, as the screen was opened on all periods.
        QCOMPARE(numbers, (QStringList{"XS-1", "XS-2", "XS-4"}));
    }

    // Two profit screens: the advanced query narrows the one whose find
    // dialog asked for it, and only that one.
    void advancedQueryReachesItsOwnScreen()
    {
        addCosts();
        CSpxslrView* first = openProfit(std::nullopt);
        // Opened last on purpose of the check: the query starts from the first screen, so a result
        // sent to the newest screen would show up in the wrong one.
        CSpxslrView* second = openProfit(std::nullopt);
        QVERIFY(first && second);
        // Each callback is set before the call that brings up its dialog. The rows are compared
        // right after OnFind returns, so both dialogs have to be worked through within that call.
        reportwindow::whenActive<CFindDlg>(this, [this](CFindDlg* find) {
            reportwindow::whenActive<CGjcxDlg>(this, [](CGjcxDlg* g) {
                g->keywordEdit()->setText(QStringLiteral("棉袜"));
                g->OnOK();
            });
            find->OnAdvancedQuery();
        });
        first->frame()->OnFind();
        // 棉袜 stands in one cost row only, XS-2. The second screen keeps all four of its rows.
        QCOMPARE(reportwindow::columnShown(first, QStringLiteral("单据编号")), QStringList{"XS-2"});
        QCOMPARE(reportwindow::columnShown(second, QStringLiteral("单据编号")).size(), 4);
    }
};

MIRL_TEST_MAIN(TestSalesSummariesScreen)
#include "tst_salessummariesscreen.moc"
