// The stocktaking list and lines screens in the main window over postings
// made by the stocktaking document itself: the list of a period with its
// "  合计:" row, a reversed stocktaking left out, the lines of the row chosen
// with their label, the document opened read-only from the lines, a new
// one from the list; an ordinary user's exports of both lists.
#include "ReportWindow.h"
#include "app/Commands.h"
#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/DocumentSession.h"
#include "documents/Reversal.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/ui/DanpandianView.h"
#include "reports/Stocktakings.h"
#include "reports/ui/PandianMxView.h"
#include "reports/ui/PandianView.h"
#include "support/ScriptedPrompter.h"
#include "support/UiHelpers.h"

#include <QLabel>
#include <QRegularExpression>
#include "support/TestMain.h"

#include <QtTest>


namespace {
// Posts a count of `spid` in 总仓 through the stocktaking document; its number.
QString postCountOf(qint64 spid, const QString& counted)
{
    ScriptedPrompter p;
    doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
    s.open();
    s.head().warehouse = QStringLiteral("总仓");
    if (!s.setProduct(0, spid) || !s.editCell(0, 0, QStringLiteral("shu"), counted) || !s.OnConfirm())
        return {};
    return s.m_strPostingNumber;
}

// The last row: "label book counted gain bookAmount amount amountGain".
QString countTotals(CReportView* v)
{
    const int last = reportwindow::gridOf(v)->rowCount() - 1;
    QStringList out{reportwindow::gridOf(v)->index(last, 0).data().toString()};
    for (const char* c : {"库存总数", "盘点总数", "盈亏总数", "库存金额", "盘点金额", "盈亏金额"})
        out << reportwindow::cellText(v, last, QString::fromUtf8(c));
    return out.join(' ');
}
}

class TestStocktakingScreen : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    stockfixture::Ids ids;
    QString first, second;

    // Opens the list by its command; `period` answers its period dialog.
    CPandianView* openList(std::optional<ChosenPeriod> period = std::nullopt)
    {
        return reportwindow::open<CPandianView>(frame, cmd::OnOpenPandian,
                                                [period](CPandianView* v) { v->choosePeriod = [period] { return period; }; });
    }
    // The lines of the list's row `row`.
    CPandianMxView* openLines(CPandianView* list, int row)
    {
        list->frame()->grid()->setCurrentIndex(reportwindow::gridOf(list)->index(row, 1));
        list->OnShowDetail();
        QCoreApplication::processEvents();
        return qobject_cast<CPandianMxView*>(ScreenRegistry::lastView());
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
        // 衬衫 holds 5 at 10 in 总仓: counted 3, then 4; a third count reversed.
        first = postCountOf(ids.shirt, "3");
        QVERIFY(!first.isEmpty());
        second = postCountOf(ids.shirt, "4");
        QVERIFY(!second.isEmpty());
        const QString reversed = postCountOf(ids.shirt, "9");
        QVERIFY(!reversed.isEmpty());
        ScriptedPrompter p;
        QCOMPARE(doc::reversal::reverse(reversed, QStringLiteral("盘点单")), doc::reversal::Outcome::Reversed);
    }
    void cleanup() { reportwindow::closeScreens(frame); }

    void listLinesAndDocument()
    {
        const QDate today = QDate::currentDate();
        CPandianView* list = openList(ChosenPeriod{dialect::Period::month(today.year(), today.month()), true, today.year(),
                                                   today.month(), {}, {}});
        QVERIFY(list);
        QCOMPARE(list->periodLabel()->text(),
                 QStringLiteral("查询时间段:%1年%2月").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0')));
        QCOMPARE(reportwindow::gridOf(list)->rowCount(), 3);  // the reversed count is not listed
        QCOMPARE(reportwindow::cellText(list, 0, "单据编号"), first);
        QCOMPARE(reportwindow::cellText(list, 0, "盘点仓库"), QStringLiteral("总仓"));
        QCOMPARE(reportwindow::cellText(list, 0, "盈亏总数"), QStringLiteral("-2"));
        QCOMPARE(reportwindow::cellText(list, 0, "盈亏金额"), QStringLiteral("-20.00"));
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(reportwindow::cellText(list, 0, "入账时间")).hasMatch());
        QCOMPARE(countTotals(list), QStringLiteral("  合计: 8 7 -1 80.00 70.00 -10.00"));

        // The totals row opens nothing; a data row its lines.
        const auto before = ScreenRegistry::lastView();
        QCOMPARE(openLines(list, 2), nullptr);
        QCOMPARE(ScreenRegistry::lastView(), before);
        CPandianMxView* lines = openLines(list, 1);
        QVERIFY(lines);
        QCOMPARE(lines->documentLabel()->text(), QStringLiteral("仓库:总仓   编号:") + second);
        QVERIFY(theApp.m_strOpenBianhao.isEmpty() && theApp.m_strOpenFrom.isEmpty());
        QCOMPARE(reportwindow::gridOf(lines)->rowCount(), 2);
        QCOMPARE(reportwindow::cellText(lines, 0, "商品名称"), QStringLiteral("衬衫"));
        QCOMPARE(reportwindow::cellText(lines, 0, "库存数量"), QStringLiteral("3"));
        QCOMPARE(reportwindow::cellText(lines, 0, "盘点数量"), QStringLiteral("4"));
        QCOMPARE(reportwindow::cellText(lines, 1, "均价"), QString());  // no total of the price

        lines->OnViewDocument();
        QCoreApplication::processEvents();
        auto* document = qobject_cast<CDanpandianView*>(ScreenRegistry::lastView());
        QVERIFY(document);
        QCOMPARE(document->session().m_strMode, QStringLiteral("view"));
        QCOMPARE(document->session().m_strOpenNumber, second);

        // 新增盘点: a new stocktaking document, whatever was opened before.
        list->OnNewStocktaking();
        QCoreApplication::processEvents();
        auto* fresh = qobject_cast<CDanpandianView*>(ScreenRegistry::lastView());
        QVERIFY(fresh && fresh != document);
        QVERIFY(fresh->session().m_strMode.isEmpty());

        // Cancel in the period dialog: all periods.
        list->choosePeriod = [] { return std::optional<ChosenPeriod>(); };
        list->OnSelectPeriod();
        QCOMPARE(list->periodLabel()->text(), QStringLiteral("所有时间段"));
        QCOMPARE(reportwindow::gridOf(list)->rowCount(), 3);
    }

    void ordinaryUserExports_data()
    {
        uitest::addExportLevels({1, 2});
    }
    void ordinaryUserExports()
    {
        QFETCH(int, level);
        ScriptedPrompter prompts;
        docfixture::grantRights({{stocktakings::kFunction, level}});
        CPandianView* list = openList();
        QVERIFY(list);
        CPandianMxView* lines = openLines(list, 0);
        QVERIFY(lines);
        ExcelSheet listSheet, linesSheet;
        QString listPath, linesPath;
        const bool listRead = uitest::exportByLevel(list->frame(), level, prompts, &listSheet, &listPath);
        const bool linesRead = uitest::exportByLevel(lines->frame(), level, prompts, &linesSheet, &linesPath);
        if (!listRead || !linesRead)
            return;
        QVERIFY(listPath.contains(QStringLiteral("/JQT_RIR_Data/Data/导出库存盘点/")));
        QCOMPARE(listSheet.columns, (QStringList{"单据编号", "盘点仓库", "经手人", "库存总数", "盘点总数", "盈亏总数", "库存金额",
                                                 "盘点金额", "盈亏金额", "入账时间", "备注"}));
        QCOMPARE(listSheet.rows.size(), 2);
        QCOMPARE(listSheet.rows[0].mid(3, 6), (QStringList{"5", "3", "-2", "50", "30", "-20"}));
        QVERIFY(linesPath.contains(QStringLiteral("/JQT_RIR_Data/Data/导出库存盘点明细/")));
        QCOMPARE(linesSheet.columns.size(), 17);
        QCOMPARE(linesSheet.columns.mid(8, 4), (QStringList{"库存数量", "盘点数量", "盈亏数量", "均价"}));
        QCOMPARE(linesSheet.rows.size(), 1);
        QCOMPARE(linesSheet.rows[0].first(), QStringLiteral("衬衫"));
    }
};

MIRL_TEST_MAIN(TestStocktakingScreen)
#include "tst_stocktakingscreen.moc"
