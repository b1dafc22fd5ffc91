// Every report of the command table, opened as the menu opens it on a store
// with sales and stock: each column its grid shows has a caption, and no key
// column of its list (width 0, for the screen's own use) is shown. A report
// that puts its own header over the grid (the monthly analysis's two rows)
// keeps its key columns hidden too. The cells of a report's first row stand
// as its columns are described: centred, at the left, or as a plain grid has
// them (texts left, numbers right).
#include "ReportWindow.h"
#include "SalesTotalsFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "reports/ui/KucunbjDlg.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
// The reports: the query menu and the lists that other screens open.
QStringList reportCommands()
{
    QStringList ids;
    for (const commands::Command& c : commands::all())
        if (c.menu == QStringLiteral("数据查询"))
            ids << QString::fromLatin1(c.id);
    ids << cmd::OpenSpMingxiView << cmd::OnOpenCwMingxiList << cmd::OnOpenCwwlmx << cmd::OnOpenPandianMx;
    return ids;
}

// "caption" of each shown column that has none or is a key column.
QStringList faultyColumns(const CListFrame* f)
{
    QStringList out;
    const QTableView* grid = f->grid();
    const QAbstractItemModel* m = grid->model();
    const int first = f->spec().numbered ? 1 : 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        const QString caption = m->headerData(c, Qt::Horizontal).toString().trimmed();
        const int specColumn = c - first;
        const bool key = specColumn >= 0 && specColumn < f->spec().columns.size() && f->spec().columns.at(specColumn).width <= 0;
        if (caption.isEmpty() || key)
            out << QStringLiteral("%1:'%2'").arg(c).arg(caption);
    }
    return out;
}
}

class TestReportColumns : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
        const totalsfixture::Ids ids = totalsfixture::seed();
        salesfixture::addLines(ids);
        stockfixture::addMovements(ids);
        salesfixture::addCost({QStringLiteral("销售单"), QStringLiteral("XS-1"), ids.shirt, ids.store1, ids.handler1, 100, 80, 0,
                               QStringLiteral("2024-05-02 10:00:00")});
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }

    void cellsStandAsTheReportSays_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        const struct {
            const char* command;
            const char* field;
            const char* standing;
        } cases[] = {
            {cmd::OnOpenKucun, "spming", "left"},   {cmd::OnOpenKucun, "bianma", "left"},
            {cmd::OnOpenKucun, "quan", "centred"},  {cmd::OnOpenKucun, "kucun", "centred"},
            {cmd::OnOpenKucunfenleiHz, "cangku", "left"}, {cmd::OnOpenKucunfenleiHz, "danwei", "centred"},
            {cmd::OnOpenSpMingxi, "bianhao", "left"}, {cmd::OnOpenSpMingxi, "lei", "centred"},
            {cmd::OnOpenSpxsmx, "danwei", "left"},  {cmd::OnOpenSpxsmx, "huohao", "centred"},
            {cmd::OnOpenSpxsmx, "bianma", "left"},  {cmd::OnOpenSpxsmx, "jingshou", "centred"},
            {cmd::OnOpenSpxsdw, "danwei", "left"},  {cmd::OnOpenSpxsdw, "lianxiren", "centred"},
            {cmd::OnOpenSpxslr, "dian", "left"},    {cmd::OnOpenSpxslr, "lei", "centred"},
            {cmd::OnOpenSpxs, "spming", "left"},    {cmd::OnOpenSpxs, "huohao", "centred"},
            {cmd::OnOpenSpxsyeji, "dian", "left"},  {cmd::OnOpenSpxsyeji, "ming", "centred"},
            {cmd::OnOpenSpxsyue, "huohao", "left"}, {cmd::OnOpenSpxsyue, "nian", "centred"},
        };
        for (const auto& c : cases)
            QTest::addRow("%s %s", c.command, c.field) << QString::fromLatin1(c.command) << QString::fromLatin1(c.field)
                                                      << QString::fromLatin1(c.standing);
    }
    void cellsStandAsTheReportSays()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, standing);
        ScriptedPrompter prompts;
        QTimer dismiss;  // every period, as in the test below
        connect(&dismiss, &QTimer::timeout, this, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        dismiss.start(20);
        auto close = qScopeGuard([this] { reportwindow::closeScreens(frame); });
        QVERIFY2(ScreenRegistry::open(command), qPrintable(prompts.messages.join('|')));
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QVERIFY(view);
        const QList<CListFrame*> lists = view->findChildren<CListFrame*>();
        QCOMPARE(lists.size(), 1);
        QTRY_VERIFY2(!lists.first()->pager().rows().isEmpty(), "the fixture lists nothing here");  // the first fill is queued
        QVERIFY(lists.first()->waitForCount());
        QCOMPARE(listlook::standing(lists.first(), 0, field), standing);
    }

    void reportsShowOnlyTheirColumns_data()
    {
        QTest::addColumn<QString>("command");
        for (const QString& id : reportCommands())
            QTest::newRow(qPrintable(id)) << id;
    }
    void reportsShowOnlyTheirColumns()
    {
        QFETCH(QString, command);
        ScriptedPrompter prompts;
        // A period asked at opening is cancelled (every period); the stock
        // alarm's threshold is taken as offered.
        QTimer dismiss;
        connect(&dismiss, &QTimer::timeout, this, [] {
            if (auto* threshold = qobject_cast<CKucunbjDlg*>(QApplication::activeModalWidget()))
                threshold->OnOK();
            else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        dismiss.start(20);
        auto close = qScopeGuard([this] { reportwindow::closeScreens(frame); });
        theApp.m_strOpenBianhao.clear();
        QVERIFY2(ScreenRegistry::open(command), qPrintable(prompts.messages.join('|')));
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QVERIFY(view);
        QTest::qWait(100);
        // A list opened by another screen may close itself without that
        // screen's hand-over.
        const bool fromMenu = !commands::find(command)->menu.isEmpty();
        if (!view && !fromMenu)
            return;
        QVERIFY2(view, "the report closed itself");
        const QList<CListFrame*> lists = view->findChildren<CListFrame*>();
        for (const CListFrame* f : lists)
            QVERIFY2(faultyColumns(f).isEmpty(), qPrintable(faultyColumns(f).join(", ")));
        if (command == QLatin1String(cmd::OnOpenSpxsyue)) {
            QCOMPARE(lists.size(), 1);
            QVERIFY(lists.first()->grid()->model()->rowCount() > 2);  // the rows of the fixture were listed
            const QAbstractItemModel* m = lists.first()->grid()->model();
            QCOMPARE(m->headerData(0, Qt::Horizontal).toString().remove(' '), QStringLiteral("序号"));
            int next = 1;
            while (lists.first()->grid()->isColumnHidden(next))
                ++next;
            QCOMPARE(m->headerData(next, Qt::Horizontal).toString(), QStringLiteral("商品名称"));
        }
    }
};

MIRL_TEST_MAIN(TestReportColumns)
#include "tst_reportcolumns.moc"
