// The stock period summary screen in the main window: the period chosen at
// opening and its label, a warehouse and a new period on the same page, the
// movement detail handed this screen's own period, "显示全部"; what an
// ordinary user sees and may export; the books test that closes it.
#include "ReportWindow.h"
#include "app/Commands.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/StockPeriod.h"
#include "reports/ui/KucunfenleiHzView.h"
#include "reports/ui/SpMingxiView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include "support/TestMain.h"

#include <QtTest>


namespace {
// The nine descriptive columns come first and the six figures after them, so the figures start at
// index 9, where ordinaryUser cuts the row. Both value columns, 起始总价 and 期终总价, belong here
// although that test finds them hidden on screen.
const QStringList kPeriodExportCaptions{"商品名称", "商品编码", "货号",     "类别",     "辅助类别", "规格",     "产地",    "单位",
                                  "所属仓库", "起始库存", "起始总价", "入库",     "出库",     "期终库存", "期终总价"};

// A period of whole days: the month flag is false with year and month zero, and the two dates are
// carried along. The last day counts to its end, so 10 to 31 March reads as 2024-03-10 00:00:00 to
// 2024-03-31 23:59:59.
ChosenPeriod periodRange(const QDate& from, const QDate& to)
{
    return {dialect::Period::days(from, to), false, 0, 0, from, to};
}

// The month form sets the flag and leaves both dates null; for 2024 and 4 the label is expected to
// read 2024年04月.
ChosenPeriod periodMonth(int year, int m) { return {dialect::Period::month(year, m), true, year, m, {}, {}}; }

// The figures of the row named `name`: "opening value in out closing value warehouse".
QString shownFigures(CReportView* v, const QString& name)
{
    for (int r = 0; r < reportwindow::gridOf(v)->rowCount(); ++r)
        if (reportwindow::cellText(v, r, "商品名称") == name) {
            QStringList out;
            // The warehouse comes last because its cell is blank while all warehouses are shown;
            // trimming then drops the trailing space, giving "15 37.50 0 3 12 30.00" without a
            // name after it.
            for (const char* c : {"起始库存", "起始总价", "入库", "出库", "期终库存", "期终总价", "所属仓库"})
                out << reportwindow::cellText(v, r, QString::fromUtf8(c));
            return out.join(' ').trimmed();
        }
    // A text of its own rather than an empty one, so a failed comparison tells a missing row from
    // a row with blank cells.
    return QStringLiteral("not listed");
}

int shownRow(CReportView* v, const QString& name)
{
    for (int r = 0; r < reportwindow::gridOf(v)->rowCount(); ++r)
        if (reportwindow::cellText(v, r, "商品名称") == name)
            return r;
    return -1;
}
}

// The tests share one main window and database, while init seeds fresh figures before each test
// and cleanup closes the screens after it. The period dialog is replaced through choosePeriod and
// messages go to a ScriptedPrompter, so the tests run without anyone answering.
class TestStockPeriodScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    stockfixture::Ids ids;
    qint64 p = 0;

    // Opens the screen by its command; `period` answers its period dialog.
    CKucunfenleiHzView* open(std::optional<ChosenPeriod> period, int* asked = nullptr)
    {
        // The answer is put in place through the callback handed to the opening helper, since the
        // screen asks for its period while opening; setting it on the returned view would be too
        // late. The period is captured by value because the view may outlive this call, but the
        // counter behind asked must live as long as the view can ask.
        return reportwindow::open<CKucunfenleiHzView>(frame, cmd::OnOpenKucunfenleiHz, [period, asked](CKucunfenleiHzView* v) {
            v->choosePeriod = [period, asked] {
                if (asked)
                    ++*asked;
                return period;
            };
        });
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
        ids = stockfixture::seed();
        // Opening stock 10 at 2.5; in 5, out 3, and out 4 reversed, all in 总仓.
        p = stockfixture::addProduct(QStringLiteral("P"), ids.clothes, 8, ids.wh1);
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.qckucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 10, 0, 0)").arg(p)));
        // The same opening 10 is entered for the warehouse too, so that choosing 总仓 later gives
        // the figures of all warehouses.
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.qcckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                                "VALUES (1, %1, %2, 10, 0, 0)").arg(p).arg(ids.wh1)));
        // The expected values come from this price, not from the zero jia and zonge of the opening
        // rows: 10 at 2.5 is 25.00, and 15 is 37.50.
        QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.shangpin SET chengjiao=2.5 WHERE spid=%1").arg(p)));
        stockfixture::addMove({QStringLiteral("进货单"), p, ids.wh1, 5, 0, 15, 15, 0, "2024-03-05 10:00:00"});
        stockfixture::addMove({QStringLiteral("销售单"), p, ids.wh1, 0, 3, 12, 12, 0, "2024-03-20 10:00:00"});
        // The final 1 marks the sale as reversed. The summary must leave it out, so the stock
        // closes at 10 + 5 - 3 = 12 and not at the 8 this row carries.
        stockfixture::addMove({QStringLiteral("销售单"), p, ids.wh1, 0, 4, 8, 8, 1, "2024-03-25 10:00:00"});
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void periodWarehouseDetailAndShowAll()
    {
        // The purchase of 5 March falls before the period and so belongs to the opening stock: 10
        // + 5 = 15, worth 37.50. Only the sale of 3 is left inside, closing at 12, worth 30.00.
        CKucunfenleiHzView* v = open(periodRange(QDate(2024, 3, 10), QDate(2024, 3, 31)));
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:从2024-03-10 00:00:00至2024-03-31 23:59:59"));
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("15 37.50 0 3 12 30.00"));
        // The totals take the grid's last row, below the products.
        const int total = reportwindow::gridOf(v)->rowCount() - 1;
        QCOMPARE(reportwindow::gridOf(v)->index(total, 0).data().toString(), QStringLiteral("  总计:"));
        QCOMPARE(reportwindow::cellText(v, total, "期终总价"), QStringLiteral("30.00"));  // the others have no price
        // The figures are not sorted by.
        v->frame()->grid()->horizontalHeader()->sectionClicked(reportwindow::captionColumn(v, "起始库存"));
        // Row 2 is P's place after the two seeded products; a click on a figure's header must
        // leave it there.
        QCOMPARE(shownRow(v, "P"), 2);

        // The detail over this screen's period and warehouse, whatever was chosen elsewhere.
        v->frame()->grid()->setCurrentIndex(reportwindow::gridOf(v)->index(shownRow(v, "P"), 1));
        // The detail is for the grid's current row, so P has to be made current first.
        v->OnShowDetail();
        QCoreApplication::processEvents();
        auto* detail = qobject_cast<CSpMingxiView*>(ScreenRegistry::lastView());
        QVERIFY(detail);
        QCOMPARE(detail->periodLabel()->text(), v->periodLabel()->text());
        QCOMPARE(detail->productLabel()->text(), QStringLiteral("商品:P"));
        QVERIFY(detail->frame()->waitForCount());
        QCOMPARE(detail->frame()->pager().rowCount(), 2);  // the sale and the reversed one

        // A warehouse and then a period keep the page and the product listed.
        v->chooseWarehouse(ids.wh2);
        // P has no stock or movement in 分仓, yet it stays listed with zeros, and the warehouse
        // column now carries a name.
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("0 0.00 0 0 0 0.00 分仓"));
        v->chooseWarehouse(ids.wh1);
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("15 37.50 0 3 12 30.00 总仓"));
        int asked = 0;
        v->choosePeriod = [&asked] {
            ++asked;
            return std::optional<ChosenPeriod>();
        };
        v->OnSelectPeriod();  // cancelled: nothing changes
        QCOMPARE(asked, 1);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:从2024-03-10 00:00:00至2024-03-31 23:59:59"));
        v->choosePeriod = [] { return std::optional(periodMonth(2024, 4)); };
        v->OnSelectPeriod();
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:2024年04月"));
        // With April chosen, March's movements move into the opening stock: 10 + 5 - 3 = 12, with
        // nothing in or out.
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("12 30.00 0 0 12 30.00 总仓"));

        // Showing all drops both the period and the warehouse, so the opening stock is the entered
        // 10 again and the purchase of 5 counts as in.
        v->OnShowAll();
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间段"));
        QCOMPARE(v->warehouse(), qint64(0));
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("10 25.00 5 3 12 30.00"));
    }

    void cancelledPeriodMeansAllTime()
    {
        // No period at opening means all time, unlike a cancelled choice on an open screen, which
        // keeps the period already there.
        CKucunfenleiHzView* v = open(std::nullopt);
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间段"));
        QCOMPARE(shownFigures(v, "P"), QStringLiteral("10 25.00 5 3 12 30.00"));
        // The status text holds the record count, so the count must have arrived before it is
        // read.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:3条,1页,每页显示100,当前第1页"));
    }

    void ordinaryUser_data()
    {
        uitest::addExportLevels({1, 2, 3});
    }
    void ordinaryUser()
    {
        QFETCH(int, level);
        ScriptedPrompter prompts;
        // The rights are granted before the screen opens: one for the screen itself, the other at
        // the level under test.
        docfixture::grantRights({{stockperiod::kFunction, 1}, {stockperiod::kExportRight, level}});
        CKucunfenleiHzView* v = open(periodRange(QDate(2024, 3, 10), QDate(2024, 3, 31)));
        QVERIFY(v);
        QVERIFY(!v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "起始库存")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "起始总价")));
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "期终总价")));
        ExcelSheet sheet;
        QString path;
        // A false answer ends the case here, as the checks below need an exported sheet.
        if (!uitest::exportByLevel(v->frame(), level, prompts, &sheet, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("/JQT_RIR_Data/Data/导出库存分类汇总/")));
        QCOMPARE(sheet.columns, kPeriodExportCaptions);
        // Three products and no totals row, so P is the last row, at index 2.
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows[2].first(), QStringLiteral("P"));
        // The sheet holds plain numbers, 37.5 and 30, where the grid shows 37.50 and 30.00.
        QCOMPARE(sheet.rows[2].mid(9), (QStringList{"15", "37.5", "0", "3", "12", "30"}));
    }

    void booksNotOpenClosesTheScreen()
    {
        ScriptedPrompter prompts;
        QVERIFY(docfixture::exec("DELETE FROM dian.kaizhang"));
        int asked = 0;
        // The books are tested before the period is asked for: no view comes back, the message is
        // shown once and the counter stays at 0.
        QVERIFY(!open(std::nullopt, &asked));
        QCOMPARE(prompts.messages, QStringList{stockperiod::kBooksNotOpen});
        QCOMPARE(asked, 0);
    }
};

MIRL_TEST_MAIN(TestStockPeriodScreen)
#include "tst_stockperiodscreen.moc"
