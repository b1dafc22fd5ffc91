// The stock movement detail in the main window: opened from the menu with a
// month or every period, from the current stock's "显示明细" and paged, a
// hand-over without movements that closes the screen, the query dialog and
// its Cancel, a line's document opened in its mode, and the export's right.
#include "ReportWindow.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "data/AdoConn.h"
#include "data/KeptDays.h"
#include "reports/ui/KucunView.h"
#include "reports/ui/SpMingxiView.h"
#include "reports/ui/SpmxCxDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"
#include "support/TestMain.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>

using namespace stockfixture;

namespace {
// One entry per line in grid order, so a document with two lines appears twice; the totals row
// adds none.
QStringList numbersShown(CReportView* v) { return reportwindow::columnShown(v, QStringLiteral("单据编号")); }
ChosenPeriod may2024() { return reportwindow::monthChosen(2024, 5); }
}

// Drives the screen through the main frame's commands, as a user would. One frame and database
// serve the whole run, while the data are seeded before each test and the screens closed after it,
// so a test may add rows or change rights freely. Dialogs are replaced by the views' hooks
// (choosePeriod, askQuery), and message boxes are caught by a ScriptedPrompter where a test
// expects one.
class TestStockMovementsScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    Ids ids;

    template <typename View>
    View* open(const char* command, const std::function<void(View*)>& prepare = {})
    {
        return reportwindow::open<View>(frame, command, prepare);
    }

    // An empty `period` plays the cancelled month dialog, which opens the list over all periods.
    CSpMingxiView* openFromMenu(std::optional<ChosenPeriod> period)
    {
        // The period is captured by value in both lambdas: the view keeps the hook after this call
        // has returned.
        return open<CSpMingxiView>(cmd::OnOpenSpMingxi, [period](CSpMingxiView* v) { v->choosePeriod = [period] { return period; }; });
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
        // The ids are taken anew with each seeding; rows a test adds must use these.
        ids = seed();
        addMovements(ids);
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void menuOpening_data()
    {
        QTest::addColumn<bool>("may");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("in");
        // The month leaves out XS-1 and Q'%_1, and with them 0.5 of the 4 that came in. XS-1
        // stands between two documents of May, so the list does not run by date.
        QTest::newRow("cancelled: every period") << false << QStringLiteral("所有时间段")
                                                 << QStringList{"JH-1", "JH-2", "JH-2", "XS-1", "JH-3", "Q'%_1"} << "4";
        QTest::newRow("a month") << true << QStringLiteral("查询时间段:2024年05月")
                                 << QStringList{"JH-1", "JH-2", "JH-2", "JH-3"} << "3.5";
    }
    void menuOpening()
    {
        QFETCH(bool, may);
        QFETCH(QString, caption);
        QFETCH(QStringList, numbers);
        QFETCH(QString, in);
        CSpMingxiView* v = openFromMenu(may ? std::optional(may2024()) : std::nullopt);
        QVERIFY(v);
        QCOMPARE(v->periodLabel()->text(), caption);
        QCOMPARE(v->productLabel()->text(), QStringLiteral("全部商品"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("全部仓库"));
        QCOMPARE(numbersShown(v), numbers);
        // The totals are the grid's last row, below the movements, hence rowCount() - 1.
        const int last = reportwindow::gridOf(v)->rowCount() - 1;
        QCOMPARE(reportwindow::gridOf(v)->index(last, 0).data().toString(), QStringLiteral("  合计:"));
        QCOMPARE(reportwindow::gridOf(v)->index(last, reportwindow::captionColumn(v, "入库")).data().toString(), in);
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "当前库存")));
    }

    // The done-when path: 显示明细 of the current stock, then page on.
    void fromTheCurrentStockAndPaged()
    {
        // With the seeded XS-1 these make 151 lines for the shirt in this warehouse: a full page
        // of 100 and a second of 51.
        for (int i = 0; i < 150; ++i)
            addMovement(QStringLiteral("JH-P%1").arg(i), QStringLiteral("进货单"), ids.shirt, ids.wh2, 1, 0, 10, 0,
                        "2024-08-01 09:00:00", i == 0);
        auto* stock = open<CKucunView>(cmd::OnOpenKucun, [](CKucunView* k) { k->choosePeriod = [] { return std::optional<ChosenPeriod>(); }; });
        QVERIFY(stock);
        QVERIFY(stock->detailButton()->isEnabled());
        stock->chooseWarehouse(ids.wh2);
        // Row 0 is picked after the warehouse, since it must be the first row of the list narrowed
        // to it.
        stock->frame()->grid()->setCurrentIndex(reportwindow::gridOf(stock)->index(0, 1));  // 衬衫
        stock->OnShowDetail();
        // Lets pending events run before the newly opened view is looked up.
        QCoreApplication::processEvents();
        // The cast gives null if the last view is of another class, so the check below also proves
        // which screen was opened.
        auto* v = qobject_cast<CSpMingxiView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        // The request is a global hand-over between the two screens; left filled, it could reach a
        // later opening.
        QVERIFY(theApp.m_reportRequest.isEmpty());  // taken
        QCOMPARE(v->productLabel()->text(), QStringLiteral("商品:衬衫"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("仓库:分仓"));
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("所有时间段"));
        // The status text names the total, so it is read only once the count is in, here and again
        // after paging.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:151条,2页,每页显示100,当前第1页"));
        QCOMPARE(numbersShown(v).first(), QStringLiteral("XS-1"));
        v->frame()->OnNextPage();
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->statusLabel()->text(), QStringLiteral("总记录:151条,2页,每页显示100,当前第2页"));
        QCOMPARE(numbersShown(v).size(), 51);
        // Page one holds XS-1 and JH-P0 to JH-P98, page two JH-P99 to JH-P149.
        QCOMPARE(numbersShown(v).last(), QStringLiteral("JH-P149"));
        // Row numbers start again at 1 on each page.
        QCOMPARE(reportwindow::gridOf(v)->index(0, 0).data().toString(), QStringLiteral("1"));
    }

    void handOverWithoutMovementsCloses()
    {
        ScriptedPrompter p;
        // Filled by hand in place of the stock screen; the seed has no movement of the sock in
        // this warehouse.
        theApp.m_reportRequest.tag = QStringLiteral("kucun");
        theApp.m_reportRequest.spid = ids.sock;
        theApp.m_reportRequest.ckid = ids.wh1;
        // The screen closes itself during the opening, so no view comes back.
        QVERIFY(!open<CSpMingxiView>(cmd::OpenSpMingxiView));
        QCOMPARE(p.messages, QStringList{stockmoves::kNoMovements});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Warning});
    }

    void queryDialog()
    {
        CSpMingxiView* v = openFromMenu(may2024());
        QVERIFY(v);
        stockmoves::Query q;
        // Part of a name is enough: this finds 分仓.
        q.warehouse = QStringLiteral("分");
        q.from = QDate(2024, 1, 1);
        q.to = QDate(2024, 12, 31);
        // Plays a confirmed dialog: fills in the conditions and returns true. `q` is held by
        // reference, which lasts until the hook is replaced below.
        v->askQuery = [&q](stockmoves::Query* out) {
            *out = q;
            return true;
        };
        v->OnQueryCondition();
        QCOMPARE(numbersShown(v), (QStringList{"XS-1", "JH-3", "Q'%_1"}));
        QCOMPARE(v->productLabel()->text(), QStringLiteral("商品:"));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("仓库:分"));
        // The last day counts in full, up to 23:59:59.
        QCOMPARE(v->periodLabel()->text(), QStringLiteral("查询时间段:从2024-01-01 00:00:00至2024-12-31 23:59:59"));
        // Cancel reads the same list again: a new movement shows, the labels
        // stay. It is dated into the period already read, as only a settled
        // counter sale writes, which merges its keys into the kept days.
        addMovement("XS-2", QStringLiteral("销售单"), ids.sock, ids.wh2, 0, 1, 4, 0, "2024-09-01 09:00:00");
        CAdoConn conn;
        QVERIFY(conn.ExecuteSQL(keybounds::mergeDocumentDays(conn.engine(), QStringLiteral("XS-2"))));
        // Returning false plays Cancel and leaves the passed query untouched.
        v->askQuery = [](stockmoves::Query*) { return false; };
        v->OnQueryCondition();
        QCOMPARE(numbersShown(v), (QStringList{"XS-1", "JH-3", "Q'%_1", "XS-2"}));
        QCOMPARE(v->warehouseLabel()->text(), QStringLiteral("仓库:分"));

        // The dialog itself: the kinds without payments and receipts, the dates.
        QVERIFY(docfixture::exec("DELETE FROM dian.djlei"));
        for (const char* k : {"进货单", "收款单", "付款单", "销售单"})
            QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.djlei (userid, lei) VALUES (1, '%1')").arg(QString::fromUtf8(k))));
        CSpmxCxDlg dlg;
        QCOMPARE(dlg.kindCombo()->count(), 2);
        QCOMPARE(dlg.kindCombo()->currentText(), QString());
        QCOMPARE(dlg.fromEdit()->date(), QDate(QDate::currentDate().year(), 1, 1));
        QCOMPARE(dlg.toEdit()->date(), QDate::currentDate());
        dlg.kindCombo()->setEditText(QStringLiteral("销售"));
        QCOMPARE(dlg.query().kind, QStringLiteral("销售"));  // typed kinds are taken as typed
    }

    void viewDocument()
    {
        ScriptedPrompter p;
        QString mode, number;
        // Stands in for the document screen and notes the mode and number set at the moment it is
        // created.
        ScreenRegistry::registerView(QString::fromLatin1(cmd::OnOpenDanJin), [&] {
            mode = theApp.m_strOpenMode;
            number = theApp.m_strOpenBianhao;
            return new QWidget;
        });
        CSpMingxiView* v = openFromMenu(std::nullopt);
        QVERIFY(v);
        QTableView* g = v->frame()->grid();
        g->setCurrentIndex(reportwindow::gridOf(v)->index(1, 1));  // JH-2, reversed
        v->OnViewDocument();
        QCOMPARE(mode, QStringLiteral("hong"));
        QCOMPARE(number, QStringLiteral("JH-2"));
        // Cleared before each further opening, so that a check cannot pass on the mode left by the
        // one before.
        mode.clear();
        g->setCurrentIndex(reportwindow::gridOf(v)->index(0, 1));
        v->OnViewDocument();
        QCOMPARE(mode, QStringLiteral("view"));
        mode.clear();
        g->setCurrentIndex(reportwindow::gridOf(v)->index(reportwindow::gridOf(v)->rowCount() - 1, 1));  // the totals row
        v->OnViewDocument();
        QVERIFY(mode.isEmpty());

        // Granted only now, as the openings above need more than level 1.
        docfixture::grantRights({{stockmoves::kFunction, 1}});
        g->setCurrentIndex(reportwindow::gridOf(v)->index(0, 1));
        v->OnViewDocument();
        QVERIFY(mode.isEmpty());
        // The single message also shows that the totals row was passed over silently.
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
    }

    void exportNeedsLevelTwo_data()
    {
        uitest::addExportLevels({1, 2});
    }
    void exportNeedsLevelTwo()
    {
        QFETCH(int, level);
        ScriptedPrompter p;
        docfixture::grantRights({{stockmoves::kFunction, level}});
        CSpMingxiView* v = openFromMenu(std::nullopt);
        QVERIFY(v);
        QVERIFY(v->frame()->grid()->isColumnHidden(reportwindow::captionColumn(v, "金额")));
        ExcelSheet sheet;
        QString path;
        // False means that no file was written, and there is nothing more to compare at that
        // level.
        if (!uitest::exportByLevel(v->frame(), level, p, &sheet, &path))
            return;
        QVERIFY(path.contains(QStringLiteral("/导出商品明细/")));
        QCOMPARE(sheet.columns.size(), 18);
        // The file carries 当前库存 and 金额 although the grid hides them.
        QCOMPARE(sheet.columns.mid(11, 5), (QStringList{"入库", "出库", "当前库存", "单价", "金额"}));
        QStringList numbers;
        for (const QStringList& r : sheet.rows)
            numbers << r.first();
        // The screen lists six lines; both lines of the reversed JH-2 are left out here.
        QCOMPARE(numbers, (QStringList{"JH-1", "XS-1", "JH-3", "Q'%_1"}));  // the valid lines only
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
MIRL_TEST_MAIN(TestStockMovementsScreen)
#include "tst_stockmovementsscreen.moc"
