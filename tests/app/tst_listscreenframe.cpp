// What the list frame shows on every list screen, opened from its command
// in the main window as a person opens it: the typed search box only where
// the screen searches by typed text, the page line and its buttons only on
// the paged lists, the blue hint under the grid and the grid's tip where the
// screen has them, the captions over the grid at its left, and "显示全部"
// keeping the order a click on a title gave (a screen whose "显示全部" puts
// its own order back excepted).
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "masterdata/Books.h"
#include "masterdata/MasterTexts.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
// Finds a button by its exact caption. Hidden buttons are passed over, so a screen that has the
// button but does not show it gives null, the same as a screen without it.
QPushButton* buttonOf(QWidget* w, const QString& caption)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == caption && b->isVisible())
            return b;
    return nullptr;
}

// The first title a person can click to sort by: a shown column with an
// expression to sort by; -1 for none.
int sortableSection(CListFrame* list)
{
    // A grid whose titles take no clicks has nothing to sort by, whatever its columns say.
    if (!list->grid()->horizontalHeader()->sectionsClickable())
        return -1;
    for (const ListColumn& c : list->spec().columns) {
        const int section = list->sectionOf(c.field);
        if (!c.expr.isEmpty() && c.sortable && c.width > 0 && !list->grid()->isColumnHidden(section))
            return section;
    }
    return -1;
}

// Clicks a title as a person would, with a mouse event on the header's viewport. The column is
// scrolled into view first, because the position is counted from the viewport's left edge and a
// click outside the visible part would miss. The point lies 4 pixels inside the title's left edge
// and at half its height.
void clickTitle(CListFrame* list, int section)
{
    QHeaderView* titles = list->grid()->horizontalHeader();
    list->grid()->scrollTo(list->grid()->model()->index(0, section));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(section) + 4, titles->height() / 2));
}
}  // namespace

// One main window, one database and one running timer serve all the rows of all the tests. Each
// test opens its screen with openScreen and ends with closeScreen, so the next row finds the main
// window without it.
class TestListScreenFrame : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    QTimer answer;  // a period asked as a screen opens takes this month; other dialogs are cancelled

    // Gives null when the command opens nothing, and also when the view is deleted during the
    // wait, since the QPointer follows it. Callers therefore test the view before they look for
    // the list frame in it.
    QPointer<QWidget> openScreen(const QString& command)
    {
        if (!ScreenRegistry::open(command))
            return nullptr;
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QTest::qWait(100);  // the questions asked once the frame shows
        return view;
    }
    // Closes the child frame that holds the view, then carries out the deletions put off until
    // later, so that a caller's QPointer to the view can be tested straight away.
    void closeScreen(QWidget* view)
    {
        if (auto* child = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
            child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        QVERIFY(testrows::add("kaizhang", {{"kai", books::kOpenMark}}, "id") > 0);
        QVERIFY(testrows::add("kucunbj", {{"baojing", 5}}, "bjid") > 0);  // the stock alarm's threshold
        // Every product column switched on.
        for (const auto& option : mastertexts::kProductOptions)
            QVERIFY(testrows::add("shezhi", {{"lei", "shangpin"}, {"ming", option.first}, {"canshu", "1"}}, "sid") > 0);
        // Products and customers whose codes and names run against their ids.
        const QStringList letters{"C", "A", "B"};
        // The product class is added first because each product below carries its id in leiid.
        const qint64 leiid = testrows::add("lei", {{"jishu", 1}, {"suoyin", 0}, {"lei", "食品"}, {"xulie", "/1"}, {"quan", " 食品"}}, "leiid");
        // The rows go in as C, A, B, so in id order the codes read PC, PA, PB, while sorted they
        // read PA, PB, PC. rowsStaySorted depends on this difference. Each product also gets a
        // stock of 10, and each letter a customer, so that the other lists have something to show.
        for (const QString& l : letters) {
            const qint64 spid = testrows::add("shangpin", {{"spming", QStringLiteral("商品") + l}, {"bianma", QStringLiteral("P") + l},
                                                          {"leiid", leiid}}, "spid");
            QVERIFY(spid > 0);
            QVERIFY(testrows::add("kucun", {{"spid", spid}, {"kucun", 10}}, "kcid") > 0);
            QVERIFY(testrows::add("danwei", {{"danwei", QStringLiteral("客户") + l}, {"lei", "客户"}}, "dwid") > 0);
        }
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = level::kAdmin;
        frame = showMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        connect(&answer, &QTimer::timeout, this, [] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (auto* period = qobject_cast<CXzsjdDlg*>(modal))
                period->accept();
            else if (modal)
                modal->reject();
        });
        // Runs from here until cleanupTestCase, through every test. A dialog that a screen puts up
        // while it opens would otherwise hold openScreen for good.
        answer.start(20);
    }
    void cleanupTestCase()
    {
        // Stopped before the main window closes, so that it cannot cancel a dialog which the
        // closing brings up.
        answer.stop();
        if (frame) {
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }

    void searchBoxPageLineAndShowAll_data()
    {
        // The order of the columns here must match the order in which the row helper below streams
        // its values. QFETCH later finds them by name, but newRow fills them by position.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("searchBox");
        QTest::addColumn<bool>("pageLine");
        QTest::addColumn<QString>("hint");  // the blue line under the grid (empty: none)
        QTest::addColumn<QString>("tip");   // the grid's hover tip (empty: none)
        QTest::addColumn<bool>("keepsOrder");
        const QString choose = QStringLiteral("双击选中...");
        const QString edit = QStringLiteral("双击选中修改");
        const QString sortEdit = QStringLiteral("单击列表标题排序,双击选中修改");
        const QString sortDetail = QStringLiteral("单击列表标题排序,双击或右键显示详细信息");
        // keeps is true unless a row says otherwise. Two rows pass false, 单据模板 and 销售业绩: there
        // "显示全部" must bring back the order the list had at opening. An empty pair of braces for
        // hint or tip means that the screen must show none.
        const auto row = [](const char* name, const char* command, bool box, bool pages, const QString& hint,
                            const QString& tip, bool keeps = true) {
            QTest::newRow(name) << QString::fromLatin1(command) << box << pages << hint << tip << keeps;
        };
        row("商品信息", cmd::OnOpenShangpin, true, true, {}, sortEdit);
        row("单位信息", cmd::OnOpenDanwei, true, true, {}, edit);
        row("客户信息", cmd::OnOpenKehu, true, true, {}, edit);
        row("员工信息", cmd::OnOpenYuangong, false, false, choose, {});
        row("收入科目", cmd::OnOpenKemuShouru, false, false, choose, {});
        row("支出科目", cmd::OnOpenKemuZhichu, false, false, choose, {});
        row("仓库信息", cmd::OnOpenCangku, false, false, choose, {});
        row("门店信息", cmd::OnOpenShangdian, false, false, choose, {});
        row("期初库存", cmd::OnOpenQcKucun, true, true, {}, sortEdit);
        row("期初应收应付", cmd::OnOpenQcdanwei, true, true, {}, edit);
        row("期初收入信息", cmd::OnOpenQcshoukemu, false, false, choose, {});
        row("期初支出信息", cmd::OnOpenQcfukemu, false, false, choose, {});
        row("单据流水", cmd::OnOpenDanLiushui, false, true, choose, {});
        row("单据草稿", cmd::OnOpenDanjuCaogao, false, true, choose, {});
        row("单据模板", cmd::OnOpenDanjuMoban, false, true, choose, {}, false);
        row("零售单据结存", cmd::OnOpenDanlinshouJc, false, true, choose, {});
        row("进货订单查询", cmd::OnOpenDingdanJin, false, true, choose, {});
        row("销售订单查询", cmd::OnOpenDingdanXs, false, true, choose, {});
        row("库存状况", cmd::OnOpenKucun, true, true, {}, sortDetail);
        row("库存分类汇总", cmd::OnOpenKucunfenleiHz, true, true, {}, sortDetail);
        row("库存报警", cmd::OnOpenKucunbj, false, true, {}, QStringLiteral("双击显示明细"));
        row("库存盘点", cmd::OnOpenPandian, false, true, choose, {});
        row("商品销售状况", cmd::OnOpenSpxs, true, true, {}, sortDetail);
        row("商品销售明细", cmd::OnOpenSpxsmx, true, true, choose, {});
        row("客户销售统计", cmd::OnOpenSpxsdw, true, true, {}, QStringLiteral("双击查看明细"));
        row("销售利润分析", cmd::OnOpenSpxslr, true, true, choose, {});
        row("销售业绩", cmd::OnOpenSpxsyeji, false, false, QStringLiteral("双击显示明细..."), QStringLiteral("单击列表标题排序"), false);
        row("会员信息管理", cmd::OnOpenHyxinxi, true, true, {}, QStringLiteral("双击修改,右键操作会员功能"));
        row("会员卡类型", cmd::OnOpenHylei, false, false, choose, {});
        row("短信模板", cmd::OnOpenDxmoban, false, false, choose, {});
        // The lists a period or a query of their own narrows.
        row("商品明细", cmd::OnOpenSpMingxi, false, true, choose, {});
        row("库存盘点明细", cmd::OnOpenPandianMx, true, true, choose, QStringLiteral("单击列表标题排序"));
        row("商品销售按月分析", cmd::OnOpenSpxsyue, false, true, {}, QStringLiteral("双击显示详细信息"));
        row("会员消费明细", cmd::OnOpenHyxfmx, false, true, choose, {});
        row("会员充值消费明细", cmd::OnOpenHyczMx, false, true, choose, {});
        row("会员积分处理明细", cmd::OpenHyjifenChuliMxView, false, true, choose, {});
        row("用户登录(做帐)日志", cmd::OnOpenDlrizhi, false, true, choose, {});
        row("财务明细账本", cmd::OnOpenCwMingxiList, false, true, choose, {});
        row("财务往来明细", cmd::OnOpenCwwlmx, false, true, choose, {});
    }
    void searchBoxPageLineAndShowAll()
    {
        QFETCH(QString, command);
        QFETCH(bool, searchBox);
        QFETCH(bool, pageLine);
        QFETCH(QString, hint);
        QFETCH(QString, tip);
        QFETCH(bool, keepsOrder);
        ScriptedPrompter prompts;
        QPointer<QWidget> view = openScreen(command);
        // A screen that failed to open and a screen without a list frame both end as a null list,
        // so the one check below covers both.
        CListFrame* list = view ? view->findChild<CListFrame*>() : nullptr;
        QVERIFY(list);
        QCOMPARE(list->searchEdit() != nullptr, searchBox);
        QCOMPARE(list->statusLabel()->isVisible(), pageLine);
        // A hidden hint label counts as no hint, whatever text it still holds.
        QCOMPARE(list->gridHintLabel()->isVisible() ? list->gridHintLabel()->text() : QString(), hint);
        QCOMPARE(list->grid()->toolTip(), tip);
        // The captions over the grid (warehouse, period, member) stand at its left.
        for (int i = 0; i < list->topBar()->count(); ++i)
            if (auto* caption = qobject_cast<QLabel*>(list->topBar()->itemAt(i)->widget()); caption && caption->isVisible())
                QVERIFY2(caption->mapTo(list, QPoint()).x() < list->width() / 3, qPrintable(caption->text()));

        QPushButton* showAll = buttonOf(view, QStringLiteral("显示全部"));
        const int section = sortableSection(list);
        // Screens without a visible "显示全部", or without a title to sort by, are done after the
        // checks above; the rest tests how the two work together.
        if (showAll && section >= 0) {
            // A numbered list has its serial column at section 0, which is not among the spec's
            // columns. So section 3 belongs to columns[2] in a numbered list and to columns[3] in
            // any other.
            const QString expr = list->spec().columns[section - (list->spec().numbered ? 1 : 0)].expr;
            // Read before the click, since the click replaces it. It is the expected order for the
            // screens that put their own back.
            const QString own = list->pager().order().first().expr;
            clickTitle(list, section);
            QCOMPARE(list->pager().order().first().expr, expr);
            QTest::mouseClick(showAll, Qt::LeftButton);
            // The count of rows may come after the click has returned, so the order and the page
            // are read only once it is there. Pages are counted from 0; the list must be back on
            // its first one.
            QVERIFY(list->waitForCount());
            QCOMPARE(list->pager().order().first().expr, keepsOrder ? expr : own);
            QCOMPARE(list->pager().page(), 0);
        }
        closeScreen(view);
        // Proves that the screen was deleted and not just hidden, so that it cannot disturb the
        // next row.
        QVERIFY(!view);
    }

    // A click on any title sorts only the lists that sort by their titles;
    // the others keep their own order.
    void titleClicksSortOnlyWhereTheListSorts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("sorts");
        // Holds the screens whose titles sort and those whose titles do not. A screen that gains
        // or loses sorting by title has to change its flag here, as the test compares the flag
        // with what sortableSection finds.
        const QList<QPair<const char*, bool>> lists = {
            {cmd::OnOpenShangpin, true},      {cmd::OnOpenQcKucun, true},       {cmd::OnOpenKucun, true},
            {cmd::OnOpenKucunfenleiHz, true}, {cmd::OnOpenSpxs, true},          {cmd::OnOpenSpxsyeji, true},
            {cmd::OnOpenPandianMx, true},     {cmd::OnOpenDanwei, false},       {cmd::OnOpenKehu, false},
            {cmd::OnOpenQcdanwei, false},     {cmd::OnOpenSpxsdw, false},       {cmd::OnOpenHyxinxi, false},
            {cmd::OnOpenYuangong, false},     {cmd::OnOpenKemuShouru, false},   {cmd::OnOpenQcshoukemu, false},
            {cmd::OnOpenDanLiushui, false},   {cmd::OnOpenDanjuCaogao, false},  {cmd::OnOpenDanjuMoban, false},
            {cmd::OnOpenDanlinshouJc, false}, {cmd::OnOpenDingdanJin, false},   {cmd::OnOpenDlrizhi, false},
            {cmd::OnOpenCwMingxiList, false}, {cmd::OnOpenCwwlmx, false},       {cmd::OnOpenKucunbj, false},
            {cmd::OnOpenSpMingxi, false},     {cmd::OnOpenSpxsyue, false},      {cmd::OnOpenHyxfmx, false},
            {cmd::OnOpenHyczMx, false},
        };
        // The command serves as the row's name too, so a failure names the screen's command.
        for (const auto& [command, sorts] : lists)
            QTest::newRow(command) << QString::fromLatin1(command) << sorts;
    }
    void titleClicksSortOnlyWhereTheListSorts()
    {
        QFETCH(QString, command);
        QFETCH(bool, sorts);
        ScriptedPrompter prompts;
        QPointer<QWidget> view = openScreen(command);
        CListFrame* list = view ? view->findChild<CListFrame*>() : nullptr;
        QVERIFY(list);
        // Writes the whole order as text, one entry for each term, with " DESC" after a descending
        // one: a term x sorted downwards becomes "x DESC". A click that only turned the direction
        // round would therefore be noticed as well.
        const auto orderOf = [&] {
            QStringList terms;
            for (const OrderTerm& t : list->pager().order())
                terms << t.expr + (t.descending ? QStringLiteral(" DESC") : QString());
            return terms;
        };
        const QStringList own = orderOf();
        // The list's own description must agree with the table: a title to sort by is found
        // exactly where the row says the list sorts.
        QCOMPARE(sortableSection(list) >= 0, sorts);
        // Every visible title is clicked in turn. Where the list does not sort, the order must
        // equal the one at opening after each click, not only after the last. Where it does sort,
        // the clicks are made but the order they give is not compared here.
        for (int section = 0; section < list->grid()->model()->columnCount(); ++section)
            if (!list->grid()->isColumnHidden(section)) {
                clickTitle(list, section);
                if (!sorts)
                    QCOMPARE(orderOf(), own);
            }
        closeScreen(view);
    }

    // The rows themselves, on each engine: sorted by a title, they stay
    // sorted after "显示全部".
    void rowsStaySorted_data()
    {
        // The field names the column to sort by, and sorted holds its texts from top to bottom
        // after one click, which sorts upwards.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("商品信息 by 商品编码") << QString::fromLatin1(cmd::OnOpenShangpin) << "bianma"
                                        << QStringList{"PA", "PB", "PC"};
        QTest::newRow("库存状况 by 商品编码") << QString::fromLatin1(cmd::OnOpenKucun) << "bianma"
                                        << QStringList{"PA", "PB", "PC"};
    }
    void rowsStaySorted()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QStringList, sorted);
        ScriptedPrompter prompts;
        QPointer<QWidget> view = openScreen(command);
        CListFrame* list = view ? view->findChild<CListFrame*>() : nullptr;
        QVERIFY(list);
        const int section = list->sectionOf(field);
        QVERIFY(!list->grid()->isColumnHidden(section));
        // Reads the column as the grid displays it, for the rows of the page the pager holds, so
        // the test sees what a person sees and not just the order asked for.
        const auto shown = [&] {
            QStringList out;
            for (int r = 0; r < list->pager().rows().size(); ++r)
                out << list->grid()->model()->index(r, section).data().toString();
            return out;
        };
        // The list opens as PC, PA, PB. Without this check, a list that happened to open in sorted
        // order would pass even if the click did nothing.
        QVERIFY(shown() != sorted);  // in id order at opening
        clickTitle(list, section);
        QCOMPARE(shown(), sorted);
        // The search leaves one row, the product whose name and code end in A. "显示全部" then has
        // real work to do: it must bring back all three rows, still as PA, PB, PC, which shows
        // that neither the search nor the button dropped the order.
        list->searchEdit()->setText(QStringLiteral("A"));
        QTest::keyClick(list->searchEdit(), Qt::Key_Return);
        QCOMPARE(list->pager().rows().size(), 1);
        QTest::mouseClick(buttonOf(view, QStringLiteral("显示全部")), Qt::LeftButton);
        QVERIFY(list->waitForCount());
        QCOMPARE(shown(), sorted);
        closeScreen(view);
    }
};

MIRL_TEST_MAIN(TestListScreenFrame)
#include "tst_listscreenframe.moc"
