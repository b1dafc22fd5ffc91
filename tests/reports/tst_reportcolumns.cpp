// Every report of the command table, opened as the menu opens it on a store
// with sales and stock: each column its grid shows has a caption, and no key
// column of its list (width 0, for the screen's own use) is shown. A report
// that puts its own header over the grid (the monthly analysis's two rows)
// keeps its key columns hidden too. The cells of a report's first row stand
// as its columns are described: centred, at the left, or as a plain grid has
// them (texts left, numbers right). The product and opening stock lists and
// the reports whose columns follow the product column switches show a switch
// as saved at every read of a page: a click on a title and each page button.
#include "ReportWindow.h"
#include "SalesTotalsFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/Twips.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "maintenance/ui/QuanxianDlg.h"
#include "maintenance/ui/ZhazhangListDlg.h"
#include "masterdata/ui/LeiDlg.h"
#include "reports/ui/CkkcfbDlg.h"
#include "reports/ui/KucunbjDlg.h"
#include "support/ListLook.h"
#include "support/Rows.h"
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
// Cancels every dialog that opens while it lives (a period asked at
// opening: every period).
struct CancelDialogs {
    QTimer timer;
    CancelDialogs()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        timer.start(20);
    }
};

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

// "caption width" of each column that `captions` names, as the first grid
// of `w` that shows a column so captioned has it; "caption -" when none does.
QStringList shownWidths(const QWidget* w, const QStringList& captions)
{
    QStringList out;
    for (const QString& caption : captions) {
        QString width = QStringLiteral("-");
        for (const QTableView* g : w->findChildren<QTableView*>()) {
            const QAbstractItemModel* m = g->model();
            for (int c = 0; m && c < m->columnCount() && width == QLatin1String("-"); ++c)
                if (!g->isColumnHidden(c) && m->headerData(c, Qt::Horizontal).toString() == caption)
                    width = QString::number(g->columnWidth(c));
            if (width != QLatin1String("-"))
                break;
        }
        out << caption + QLatin1Char(' ') + width;
    }
    return out;
}

QStringList twipsWidths(const QStringList& captions, const QList<int>& twips)
{
    QStringList out;
    for (int i = 0; i < captions.size(); ++i)
        out << captions[i] + QLatin1Char(' ') + QString::number(twips::pixels(twips.value(i)));
    return out;
}

// The grids of `w` whose shown columns, left to right, reach past their
// view's right edge: "first caption…last caption" of each.
QStringList cutGrids(const QWidget* w)
{
    QStringList out;
    for (const QTableView* g : w->findChildren<QTableView*>()) {
        const QAbstractItemModel* m = g->model();
        int right = 0;
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                right += g->columnWidth(c);
        if (m && right > g->viewport()->width())
            out << QStringLiteral("%1…%2 %3>%4")
                       .arg(m->headerData(0, Qt::Horizontal).toString(),
                            m->headerData(m->columnCount() - 1, Qt::Horizontal).toString())
                       .arg(right)
                       .arg(g->viewport()->width());
    }
    return out;
}

// The page button of `list` whose tip is `tip` ("下一页"...).
QPushButton* pageButton(CListFrame* list, const QString& tip)
{
    for (QPushButton* b : list->findChildren<QPushButton*>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

// A click on the title of grid column `section`, as the mouse gives it.
void clickTitle(CListFrame* list, int section)
{
    QHeaderView* titles = list->grid()->horizontalHeader();
    list->grid()->scrollTo(list->grid()->model()->index(0, section));
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(section) + 4, titles->height() / 2));
}

// Saves the product column switch `name` ("货号") on or off.
bool saveSwitch(const char* name, bool on)
{
    return docfixture::exec(QStringLiteral("UPDATE dian.shezhi SET canshu='%1' WHERE lei='shangpin' AND ming='%2'")
                                .arg(on ? 1 : 0)
                                .arg(QString::fromUtf8(name)));
}
}

class TestReportColumns : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;
    qint64 shirt = 0;  // a product of the fixture, in stock
    const QString kStocktaking = QStringLiteral("PD-2024-05-02-001");  // its lines: 衬衫 and 棉袜

private Q_SLOTS:
    void initTestCase()
    {
        frame = reportwindow::start(db);
        QVERIFY(frame);
        const totalsfixture::Ids ids = totalsfixture::seed();
        shirt = ids.shirt;
        salesfixture::addLines(ids);
        stockfixture::addMovements(ids);
        salesfixture::addCost({QStringLiteral("销售单"), QStringLiteral("XS-1"), ids.shirt, ids.store1, ids.handler1, 100, 80, 0,
                               QStringLiteral("2024-05-02 10:00:00")});
        // A second cost row, so that the profit analysis has two pages of one row.
        salesfixture::addCost({QStringLiteral("销售单"), QStringLiteral("XS-1"), ids.sock, ids.store1, ids.handler1, 100, 60, 0,
                               QStringLiteral("2024-05-02 10:00:00")});
        // Opening stock of every product, for the opening stock list, and
        // a stocktaking of two of them.
        for (const qint64 spid : {ids.shirt, ids.sock, ids.hat})
            QVERIFY(testrows::add("qckucun", {{"spid", spid}, {"kucun", 1}, {"jia", 2}, {"zonge", 2}}, "qckcid") > 0);
        for (const qint64 spid : {ids.shirt, ids.sock})
            QVERIFY(testrows::add("djpandian", {{"bianhao", kStocktaking}, {"spid", spid}, {"ckid", ids.wh1}, {"shu1", 1},
                                                {"shu2", 2}, {"guozang", QStringLiteral("过")}}, "djpdid") > 0);
    }
    void cleanupTestCase() { reportwindow::stop(frame, db); }

    // A column switch saved off, then on again, shows at the next read of
    // the page on every list whose columns follow the switches: a click on a
    // title that sorts, on one that keeps the order (the page is read again
    // all the same), and the page buttons ▶, ◀ and ⏭. One product a page.
    void switchesShowAtEveryRead_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("action");
        const struct {
            const char* name;
            const char* command;
            bool sorts, pages;  // its titles sort; it has page buttons
        } lists[] = {
            {"商品信息", cmd::OnOpenShangpin, true, true},
            {"期初库存", cmd::OnOpenQcKucun, true, true},
            {"库存状况", cmd::OnOpenKucun, true, true},
            {"库存分类汇总", cmd::OnOpenKucunfenleiHz, true, true},
            {"商品销售状况", cmd::OnOpenSpxs, true, true},
            {"库存盘点明细", cmd::OnOpenPandianMx, true, true},
            {"商品明细", cmd::OnOpenSpMingxi, false, true},
            {"商品销售明细", cmd::OnOpenSpxsmx, false, true},
            {"销售利润分析", cmd::OnOpenSpxslr, false, true},
            {"商品销售按月分析", cmd::OnOpenSpxsyue, false, true},
        };
        for (const auto& l : lists) {
            QStringList actions;
            if (l.sorts)
                actions << QStringLiteral("sorting title") << QStringLiteral("other title");
            if (l.pages)
                actions << QStringLiteral("next") << QStringLiteral("previous") << QStringLiteral("last");
            for (const QString& a : actions)
                QTest::addRow("%s %s", l.name, qPrintable(a)) << QString::fromLatin1(l.command) << a;
        }
    }
    void switchesShowAtEveryRead()
    {
        QFETCH(QString, command);
        QFETCH(QString, action);
        ScriptedPrompter prompts;
        const CancelDialogs periods;  // every period
        theApp.m_strOpenBianhao = command == QLatin1String(cmd::OnOpenPandianMx) ? kStocktaking : QString();
        const int pageSize = theApp.m_nPageShangpin;
        theApp.m_nPageShangpin = 1;
        auto restore = qScopeGuard([&] {
            theApp.m_nPageShangpin = pageSize;
            saveSwitch("货号", true);
            reportwindow::closeScreens(frame);
        });
        QVERIFY2(ScreenRegistry::open(command), qPrintable(prompts.messages.join('|')));
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QVERIFY(view);
        CListFrame* list = view->findChild<CListFrame*>();
        QVERIFY(list);
        QTRY_VERIFY2(!list->pager().rows().isEmpty(), "the fixture lists nothing here");
        QVERIFY(list->waitForCount());
        QVERIFY2(list->pager().pages() >= 2, "one page only");
        const int huohao = list->sectionOf(QStringLiteral("huohao"));
        QVERIFY(huohao >= 0);
        QVERIFY(!list->grid()->isColumnHidden(huohao));  // every switch on at opening

        const auto press = [&](const char* tip) {
            QPushButton* b = pageButton(list, QString::fromUtf8(tip));
            QVERIFY2(b && b->isEnabled(), tip);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        const int first = list->spec().numbered ? 1 : 0;
        const int name = list->sectionOf(QStringLiteral("spming"));
        const QString byName = name >= first ? list->spec().columns[name - first].expr : QString();
        int other = -1;  // a shown title that keeps the order: 序号 where the list numbers its rows
        for (int section = 0; section < list->grid()->model()->columnCount() && other < 0; ++section) {
            const int c = section - first;
            const bool sorting = c >= 0 && list->spec().columns[c].sortable && !list->spec().columns[c].expr.isEmpty();
            if (!sorting && !list->grid()->isColumnHidden(section))
                other = section;
        }
        // Where the action starts, and back there with the switch as it stands.
        const int last = list->pager().pages() - 1;
        const int start = action == "previous" || action == "sorting title" || action == "other title" ? 1 : 0;
        if (start == 1)
            press("下一页");
        QCOMPARE(list->pager().page(), start);
        const auto act = [&] {
            if (action == "sorting title") {
                QVERIFY(!byName.isEmpty());
                clickTitle(list, name);
                QCOMPARE(list->pager().order().first().expr, byName);
                QCOMPARE(list->pager().page(), start);
            } else if (action == "other title") {
                QVERIFY(other >= 0);
                clickTitle(list, other);
                QCOMPARE(list->pager().page(), start);
            } else if (action == "next") {
                press("下一页");
                QCOMPARE(list->pager().page(), start + 1);
            } else if (action == "previous") {
                press("上一页");
                QCOMPARE(list->pager().page(), start - 1);
            } else {
                press("最后一页");
                QCOMPARE(list->pager().page(), last);
            }
        };
        const auto back = [&] {
            if (action == "next")
                press("上一页");
            else if (action == "previous")
                press("下一页");
            else if (action == "last")
                press("第一页");
            QCOMPARE(list->pager().page(), start);
        };
        QVERIFY(saveSwitch("货号", false));
        act();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(list->grid()->isColumnHidden(huohao), "货号 shows after its switch was saved off");
        back();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(saveSwitch("货号", true));
        act();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!list->grid()->isColumnHidden(huohao), "货号 stays hidden after its switch was saved on");
        QVERIFY(prompts.messages.isEmpty());
    }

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
        const CancelDialogs periods;  // every period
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

    // Every list screen and report shows its columns at the widths its form
    // gives in twips, one conversion for all: the journal, the draft and
    // template lists, the order lists, the opening receivables, the
    // statement and the others beside the reports above.
    void listsShowTheirFormsWidths_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("twips");
        const QStringList orders{"序号", "订单编号", "供货单位", "仓库", "经手人", "金额", "是否完成", "备注", "录入时间"};
        const QList<int> orderTwips{800, 1800, 1800, 1400, 1000, 1200, 1000, 1400, 1000};
        const QStringList drafts{"单据类别", "往来单位", "仓库", "金额", "录单人", "备注"};
        const QList<int> draftTwips{1000, 1800, 1500, 1000, 1000, 1000};
        QTest::newRow("单据流水") << QString::fromLatin1(cmd::OnOpenDanLiushui)
                              << QStringList{"序号", "单据编号", "往来单位", "单据类别", "经手人", "录单人", "入账金额",
                                             "发生现金", "做账时间", "备注"}
                              << QList<int>{800, 1800, 2000, 1000, 1000, 1000, 1000, 1000, 1800, 1200};
        QTest::newRow("单据草稿") << QString::fromLatin1(cmd::OnOpenDanjuCaogao)
                              << QStringList{"序号", "单据编号", "做账时间"} + drafts
                              << QList<int>{800, 1800, 1800} + draftTwips;
        QTest::newRow("单据模板") << QString::fromLatin1(cmd::OnOpenDanjuMoban)
                              << QStringList{"序号", "模板名称", "建立时间"} + drafts
                              << QList<int>{800, 1800, 1800} + draftTwips;
        QTest::newRow("进货订单") << QString::fromLatin1(cmd::OnOpenDingdanJin) << orders << orderTwips;
        QTest::newRow("销售订单") << QString::fromLatin1(cmd::OnOpenDingdanXs) << orders << orderTwips;
        QTest::newRow("期初应收应付") << QString::fromLatin1(cmd::OnOpenQcdanwei)
                                << QStringList{"名称", "类别", "联系电话", "联系地址", "期初应收", "期初应付",
                                               "期初应收到账", "期初应付到账"}
                                << QList<int>{1800, 1200, 1200, 1800, 1000, 1000, 1200, 1200};
        QTest::newRow("财务收支利润表") << QString::fromLatin1(cmd::OnOpenCwmingxi)
                                  << QStringList{"序号", "科目编号", "属    性", "科    目", "累计金额"}
                                  << QList<int>{800, 1000, 1000, 1600, 1000};
        QTest::newRow("短信模板") << QString::fromLatin1(cmd::OnOpenDxmoban) << QStringList{"模板名", "短信内容", "系统"}
                              << QList<int>{1200, 10000, 800};
        QTest::newRow("会员卡类型") << QString::fromLatin1(cmd::OnOpenHylei)
                               << QStringList{"会员类别", "折扣", "积分", "备注"} << QList<int>{1500, 1000, 1000, 2000};
        QTest::newRow("库存盘点") << QString::fromLatin1(cmd::OnOpenPandian)
                              << QStringList{"单据编号", "盘点仓库", "经手人", "库存总数", "入账时间", "备注"}
                              << QList<int>{1800, 1400, 1000, 1000, 1800, 1200};
        QTest::newRow("客户销售状况") << QString::fromLatin1(cmd::OnOpenSpxsdw)
                                << QStringList{"客户名称", "联系人", "联系电话", "联系地址", "销(退)售金额"}
                                << QList<int>{2000, 1200, 1200, 2000, 1000};
    }
    void listsShowTheirFormsWidths()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, twips);
        ScriptedPrompter prompts;
        const CancelDialogs periods;  // every period
        auto close = qScopeGuard([this] { reportwindow::closeScreens(frame); });
        QVERIFY2(ScreenRegistry::open(command), qPrintable(prompts.messages.join('|')));
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QVERIFY(view);
        QTest::qWait(100);  // a period asked after opening has been answered
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(view);
        QCOMPARE(shownWidths(view, captions), twipsWidths(captions, twips));
    }

    // The dialogs that list records show their columns at the same scale,
    // and are wide enough to show them whole: the closing list, the
    // categories, a product's stock by warehouse, the users and rights of
    // the permission dialog. The picker shows a product's name, code, item
    // number and category side by side.
    void dialogsShowTheirColumnsWhole_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("twips");
        QTest::newRow("扎帐列表") << "closings" << QStringList{"序号", "扎帐名", "扎帐人", "扎账所在地", "扎账时间", "是否完成"}
                              << QList<int>{600, 1200, 1200, 1600, 1000, 800};
        QTest::newRow("类别设置") << "categories" << QStringList{"序号", "级数", "商品类别"} << QList<int>{800, 800, 1400};
        QTest::newRow("仓库库存分布") << "stock by warehouse" << QStringList{"序号", "仓库", "库存"}
                                << QList<int>{800, 1800, 1200};
        QTest::newRow("用户权限配置") << "rights" << QStringList{"序号", "工号", "姓名", "级别"} << QList<int>{500, 650, 700, 800};
        QTest::newRow("选择商品") << "products" << QStringList{"商品名称", "商品编码", "货号", "类别"}
                              << QList<int>{1800, 1500, 1200, 1600};
    }
    void dialogsShowTheirColumnsWhole()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, twips);
        ScriptedPrompter prompts;
        std::unique_ptr<QDialog> d;
        if (dialog == "closings") {
            d = std::make_unique<CZhazhangListDlg>();
        } else if (dialog == "categories") {
            d = std::make_unique<CLeiDlg>();
        } else if (dialog == "stock by warehouse") {
            auto* stock = new CCkkcfbDlg(shirt);
            QVERIFY(stock->load());
            d.reset(stock);
        } else if (dialog == "rights") {
            auto* rights = new CQuanxianDlg;
            QVERIFY(rights->OnInitDialog());
            d.reset(rights);
        } else {
            auto* picker = new CXuanzeDlg;
            picker->m_strKind = QStringLiteral("选择商品");
            picker->m_strMode = QStringLiteral("dlg");  // shown, it lists the kind
            d.reset(picker);
        }
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCOMPARE(shownWidths(d.get(), captions), twipsWidths(captions, twips));
        if (dialog == "products") {
            // The shown columns up to the category stand inside the view.
            auto* grid = d->findChild<QTableView*>();
            int right = 0;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                right += grid->columnWidth(c);
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("类别"))
                    break;
            }
            QVERIFY2(right <= grid->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(right).arg(grid->viewport()->width())));
        } else {
            QCOMPARE(cutGrids(d.get()), QStringList());
        }
    }
};

MIRL_TEST_MAIN(TestReportColumns)
#include "tst_reportcolumns.moc"
