// The page a list screen shows, as a person uses it on a real X server: every
// list of nine rows, two rows a page, turned to its third page with the page
// buttons. A title click reads that page again in the new order (a list
// whose titles sort nothing keeps its order); a row edited in its dialog, a
// row deleted, a workbook imported, a warehouse, store or period chosen keep
// the page (a delete of the last page's only row shows the page before it);
// Enter in the search box lists the first page of the search and leaves the
// typed text selected in the box, so that the next typing replaces it. An
// import on the last page and a product another computer adds leave every
// page at its place, counted again at each page button.
// Keys and clicks go through the X server (xdotool).
#include "XInput.h"
#include "ModalSteps.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/CustomerSales.h"
#include "documents/DocFixture.h"
#include "support/BiffWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"
#include "support/Wait.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace docfixture;

namespace {
// Every list holds nine rows, n = 1..9 in the order of their keys: codes
// "G0n" that one search finds, names "…0(10-n)" that sort against the keys.
constexpr int kRows = 9;
QString code(int n) { return QStringLiteral("G0%1").arg(n); }
QString name(const QString& prefix, int n) { return prefix + QStringLiteral("0%1").arg(10 - n); }

// The status line once the list has been counted.
const QRegularExpression kCounted(QStringLiteral("^总记录:\\d+条,\\d+页,每页显示\\d+,当前第\\d+页$"));
QString status(int count, int page)
{
    return QStringLiteral("总记录:%1条,%2页,每页显示2,当前第%3页").arg(count).arg((count + 1) / 2).arg(page);
}

CListFrame* listOf(QWidget* view) { return view ? view->findChild<CListFrame*>() : nullptr; }

QPushButton* pageButton(CListFrame* f, const QString& tip)
{
    for (QPushButton* b : f->findChildren<QPushButton*>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

// `field` of every row of the page shown, in the order shown.
QStringList column(CListFrame* f, const QString& field)
{
    QStringList out;
    const int c = f->pager().columnIndex(field);
    for (const auto& row : f->pager().rows())
        out << row.value(c).toString();
    return out;
}

// The field of a dialog a person changes: the one that shows `text`.
QLineEdit* editShowing(QWidget* dlg, const QString& text)
{
    for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text() == text)
            return e;
    return nullptr;
}

// Clicks into `edit` and types `text` over what it holds.
void typeOver(QLineEdit* edit, const QString& text)
{
    QVERIFY(xinput::click(edit));
    QVERIFY(xinput::keys(QStringLiteral("ctrl+a BackSpace")));
    QVERIFY(xinput::type(text));
    QCOMPARE(edit->text(), text);
}

QString command(const char* c) { return QString::fromLatin1(c); }
}  // namespace

class TestListPages : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

    // Nine rows in every list: products with their stock, opening stock,
    // sales, sales lines, profit and stocktaking lines (stocktaking PD-1);
    // partners; customers with their opening balances and sales; members.
    // One warehouse and one store, so that a pick list holds one row.
    void seedLists()
    {
        const Ids i = ids();
        for (const char* sql : {"DELETE FROM dian.shangpin", "DELETE FROM dian.hy", "DELETE FROM dian.danwei WHERE dwid<>0"})
            QVERIFY(exec(QString::fromLatin1(sql)));
        QVERIFY(exec(QStringLiteral("DELETE FROM dian.cangku WHERE ckid=%1").arg(i.warehouse2)));
        CAdoConn c;
        const auto add = [&c](const QString& table, const QVariantMap& v, const QString& key) {
            QVariantMap row = v;
            row.insert(QStringLiteral("userid"), 1);
            const qint64 id = c.Insert(QStringLiteral("dian.") + table, row, key);
            [&] { QVERIFY2(id > 0, qPrintable(table + QLatin1Char(' ') + c.lastError())); }();
            return id;
        };
        for (int n = 1; n <= kRows; ++n) {
            const qint64 spid = add("shangpin", {{"spming", name(QStringLiteral("商品"), n)}, {"bianma", code(n)},
                                                 {"leiid", i.category}, {"danwei", QStringLiteral("个")}, {"chengjiao", 1}},
                                    "spid");
            putStock(spid, i.warehouse, 10 + n, 2);
            add("qckucun", {{"spid", spid}, {"kucun", 10 + n}, {"jia", 2}, {"zonge", 2 * (10 + n)}}, "qckcid");
            add("qcckkucun", {{"spid", spid}, {"ckid", i.warehouse}, {"kucun", 10 + n}, {"jia", 2}, {"zonge", 2 * (10 + n)}}, "qcckid");
            add("spxs", {{"spid", spid}, {"shu", n}, {"junjia", 1}, {"jine", n}}, "xsid");
            add("spxsdian", {{"spid", spid}, {"did", i.store}, {"shu", n}, {"junjia", 1}, {"jine", n}}, "xsdid");
            add("djpandian", {{"bianhao", "PD-1"}, {"ygid1", i.employee}, {"ckid", i.warehouse}, {"spid", spid}, {"shu1", 10},
                              {"shu2", 10 + n}, {"jia", 2}, {"jine1", 20}, {"jine2", 2 * (10 + n)}, {"guozang", QStringLiteral("过")}},
                "djpdid");
            // A partner's dialog saves with its address, phone and contact filled.
            const auto partner = [&](const QString& prefix, const QString& lei) {
                return add("danwei", {{"danwei", name(prefix, n)}, {"lei", lei}, {"pinyin", code(n)},
                                      {"dizhi", name(QStringLiteral("地址"), n)}, {"tel", QStringLiteral("1380000000%1").arg(n)},
                                      {"lianxiren", QStringLiteral("王")}},
                           "dwid");
            };
            partner(QStringLiteral("单位"), QStringLiteral("往来单位"));
            const qint64 dwid = partner(QStringLiteral("客户"), QStringLiteral("客户"));
            add("qcdanwei", {{"dwid", dwid}, {"yshou", 110 - n}, {"yfu", 0}, {"yshoud", 0}, {"yfud", 0}}, "qcysfid");
            const QString time = QStringLiteral("2024-05-0%1 10:00:00").arg(n);
            add("spxsmingxi", {{"lei", QStringLiteral("销售单")}, {"bianhao", QStringLiteral("XS-%1").arg(n)}, {"spid", spid},
                               {"dwid", dwid}, {"did", i.store}, {"ygid1", i.employee}, {"fsid", 0}, {"ckid", i.warehouse},
                               {"xiaoshou", 10 - n}, {"tuihuo", 0}, {"jine", 10}, {"jine2", 10}, {"hong", 0}, {"shijian", time},
                               {"beizhu", QString()}},
                "xsmxid");
            add("spxschengben", {{"lei", QStringLiteral("销售单")}, {"bianhao", QStringLiteral("XS-%1").arg(n)}, {"spid", spid},
                                 {"did", i.store}, {"ygid", i.employee}, {"jine", 10}, {"jinjia", 5}, {"maoli", 5},
                                 {"maolilv", 50}, {"hong", 0}, {"shijian", time}, {"beizhu", QString()}},
                "xscbid");
            add("hy", {{"bianhao", code(n)}, {"hylid", i.cardType}, {"ming", name(QStringLiteral("会员"), n)},
                       {"dizhi", name(QStringLiteral("地址"), n)}, {"jine", 10 - n}, {"zuofei", QStringLiteral("否")}},
                "hyid");
        }
        QString error;
        QVERIFY2(customersales::rebuild(c, &error), qPrintable(error));
    }

    void closeScreens() { uitest::closeScreens(frame); }

    // The status line once the list on screen has been counted.
    static QString counted(CListFrame* f)
    {
        (void)testwait::until(QStringLiteral("the count of %1").arg(f->spec().title),
                              [f] { return kCounted.match(f->statusLabel()->text()).hasMatch(); }, 20000);
        return f->statusLabel()->text();
    }

    // Opens a list screen as its command does, with two rows a page; a
    // question asked at opening is cancelled (the period: every period; the
    // birthday rule). The opening lists are changed before the books are
    // opened, the reports read open books; the stocktaking lines are PD-1's.
    CListFrame* open(const QString& command)
    {
        theApp.m_nPageShangpin = theApp.m_nPageDanwei = theApp.m_nPageHy = 2;
        if (command == QLatin1String(cmd::OnOpenQcKucun) || command == QLatin1String(cmd::OnOpenQcdanwei))
            [] { QVERIFY(exec(QStringLiteral("DELETE FROM dian.kaizhang"))); }();
        if (command == QLatin1String(cmd::OnOpenPandianMx))
            theApp.m_strOpenBianhao = QStringLiteral("PD-1");
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        cancel.start(50);
        if (!ScreenRegistry::open(command))
            return nullptr;
        CListFrame* f = listOf(ScreenRegistry::lastView());
        if (!f || counted(f) != status(kRows, 1)) {
            QTest::qFail(qPrintable(command + QStringLiteral(" opened showing ")
                                    + (f ? f->statusLabel()->text() : QStringLiteral("no list"))),
                         __FILE__, __LINE__);
            return nullptr;
        }
        return f;
    }

    // Turns the list with the page button `tip` until it shows `page`.
    static bool turnTo(CListFrame* f, const QString& tip, int page)
    {
        QPushButton* b = pageButton(f, tip);
        for (int turns = 0; b && turns < kRows && f->pager().page() + 1 != page; ++turns) {
            const int before = f->pager().page();
            if (!xinput::click(b)
                || !testwait::until(QStringLiteral("%1 to turn the page").arg(tip), [&] { return f->pager().page() != before; }))
                return false;
        }
        return counted(f) == status(kRows, page);
    }

    // A workbook's row of texts.
    static QVariantList sheetRow(const QStringList& texts)
    {
        QVariantList out;
        for (const QString& t : texts)
            out << t;
        return out;
    }

    // The workbook at `path` imported into the list through "▲导出/导入",
    // "EXCEL导入" and the file dialog (its path typed), its one message shown.
    static void importWorkbook(CListFrame* f, const QString& path, ScriptedPrompter& prompts)
    {
        ModalSteps steps;
        steps.then<CDaoruDlg>([&](CDaoruDlg* d) {
            typeOver(d->pathEdit(), path);
            QVERIFY(xinput::click(uitest::buttonOf(d, QStringLiteral("确定"))));
        });
        QPushButton* menuButton = uitest::buttonOf(f, QStringLiteral("▲导出/导入"));
        QVERIFY(menuButton);
        QVERIFY2(steps.run([&] {
            QVERIFY(xinput::click(menuButton));
            QMenu* menu = nullptr;
            QVERIFY(testwait::until(QStringLiteral("the export and import menu"),
                                    [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("EXCEL导入"))
                    QVERIFY(xinput::click(menu, 1, menu->actionGeometry(a).center()));
        }),
                 qPrintable(steps.failure() + QLatin1Char(' ') + prompts.shown.join('|')));
        QTRY_COMPARE(prompts.messages.size(), 1);
        QTest::qWait(200);
    }

    // Clicks the page button `tip` once and waits for the list to show `page`.
    static bool press(CListFrame* f, const QString& tip, int page)
    {
        QPushButton* b = pageButton(f, tip);
        return b && xinput::click(b)
               && testwait::until(QStringLiteral("%1 to show page %2").arg(tip).arg(page),
                                  [&] { return f->pager().page() + 1 == page; });
    }

    // The list of `command` on its third page.
    CListFrame* onPageThree(const QString& command)
    {
        CListFrame* f = open(command);
        if (f && !turnTo(f, QStringLiteral("下一页"), 3)) {
            QTest::qFail(qPrintable(QStringLiteral("the third page: ") + f->statusLabel()->text()), __FILE__, __LINE__);
            return nullptr;
        }
        return f;
    }

    // Clicks the first row of the page shown: the row the buttons act on.
    static void chooseFirstRow(CListFrame* f)
    {
        QTableView* g = f->grid();
        QVERIFY(xinput::click(g->viewport(), 1, g->visualRect(g->model()->index(0, 1)).center()));
        QTRY_COMPARE(f->currentPageRow(), 0);
    }

    // Answers a choice as a person: the pick list's only row double-clicked,
    // the period dialog's 确定 clicked.
    static void answerChoice(QDialog* d)
    {
        if (auto* pick = qobject_cast<CXuanzeDlg*>(d)) {
            QTableView* g = pick->grid();
            QVERIFY(testwait::until(QStringLiteral("the pick list's rows"), [g] { return g->model()->rowCount() > 0; }));
            QVERIFY(xinput::click(g->viewport(), 2, g->visualRect(g->model()->index(0, 1)).center()));
        } else {
            QPushButton* ok = uitest::buttonOf(d, QStringLiteral("确定"));
            QVERIFY2(ok, d->metaObject()->className());
            QVERIFY(xinput::click(ok));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        seedStore();
        QVERIFY((frame = uitest::startMainWindow()));
    }
    void cleanupTestCase()
    {
        uitest::endMainWindow(frame);
        db.tearDown();
    }
    void init()
    {
        seedStore();
        seedLists();
    }
    void cleanup() { closeScreens(); }

    // A click on a title of the third page reads that page again in the
    // title's order; on a list whose titles sort nothing the rows stay in
    // their order. `shown` is `field` of the page's rows after the click.
    void titleClickKeepsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");  // the field whose title is clicked
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");
        const QStringList byName{QStringLiteral("商品05"), QStringLiteral("商品06")};
        QTest::newRow("商品信息") << command(cmd::OnOpenShangpin) << "spming" << "spming" << byName;
        QTest::newRow("期初库存") << command(cmd::OnOpenQcKucun) << "spming" << "spming" << byName;
        QTest::newRow("库存状况") << command(cmd::OnOpenKucun) << "spming" << "spming" << byName;
        QTest::newRow("库存阶段汇总") << command(cmd::OnOpenKucunfenleiHz) << "spming" << "spming" << byName;
        QTest::newRow("商品销售状况") << command(cmd::OnOpenSpxs) << "spming" << "spming" << byName;
        // Titles that sort nothing: the order of the keys stays.
        QTest::newRow("单位信息 keeps its order") << command(cmd::OnOpenDanwei) << "danwei" << "danwei"
                                           << QStringList{QStringLiteral("单位05"), QStringLiteral("单位04")};
        QTest::newRow("客户信息 keeps its order") << command(cmd::OnOpenKehu) << "danwei" << "danwei"
                                           << QStringList{QStringLiteral("客户05"), QStringLiteral("客户04")};
        QTest::newRow("期初应收应付 keeps its order") << command(cmd::OnOpenQcdanwei) << "yshou" << "danwei"
                                               << QStringList{QStringLiteral("客户05"), QStringLiteral("客户04")};
        QTest::newRow("客户销售统计 keeps its order") << command(cmd::OnOpenSpxsdw) << "hjxs" << "danwei"
                                               << QStringList{QStringLiteral("客户05"), QStringLiteral("客户04")};
        QTest::newRow("会员信息管理 keeps its order") << command(cmd::OnOpenHyxinxi) << "jine" << "ming"
                                               << QStringList{QStringLiteral("会员05"), QStringLiteral("会员04")};
    }
    void titleClickKeepsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = onPageThree(command);
        QVERIFY(f);
        const int section = f->sectionOf(title);
        QVERIFY(section >= 0 && !f->grid()->isColumnHidden(section));
        QHeaderView* titles = f->grid()->horizontalHeader();
        f->grid()->scrollTo(f->grid()->model()->index(0, section));
        QVERIFY(xinput::click(titles->viewport(), 1,
                              QPoint(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                                     titles->height() / 2)));
        QTest::qWait(200);
        QCOMPARE(counted(f), status(kRows, 3));
        QCOMPARE(column(f, field), shown);
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join('|')));
    }

    // The first row of the third page double-clicked, its field that shows
    // `was` typed over with `typed`, the dialog's `ok` clicked: the list
    // stays on its page, and `stored` (a count) finds the change.
    void editKeepsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("stored");
        const QString save = QStringLiteral("保存"), ok = QStringLiteral("确定");
        QTest::newRow("商品信息") << command(cmd::OnOpenShangpin) << "商品05" << "商品改" << save
                              << "SELECT count(*) FROM dian.shangpin WHERE bianma='G05' AND spming='商品改'";
        QTest::newRow("单位信息") << command(cmd::OnOpenDanwei) << "地址05" << "新地址" << save
                              << "SELECT count(*) FROM dian.danwei WHERE danwei='单位05' AND dizhi='新地址'";
        QTest::newRow("客户信息") << command(cmd::OnOpenKehu) << "地址05" << "新地址" << save
                              << "SELECT count(*) FROM dian.danwei WHERE danwei='客户05' AND dizhi='新地址'";
        QTest::newRow("期初应收应付") << command(cmd::OnOpenQcdanwei) << "105" << "777" << ok
                                  << "SELECT count(*) FROM dian.qcdanwei q JOIN dian.danwei d ON d.dwid=q.dwid "
                                     "WHERE d.danwei='客户05' AND q.yshou=777";
        QTest::newRow("期初库存") << command(cmd::OnOpenQcKucun) << "15" << "40" << save
                              << "SELECT count(*) FROM dian.qcckkucun w JOIN dian.shangpin b ON b.spid=w.spid "
                                 "WHERE b.bianma='G05' AND w.kucun=40";
        QTest::newRow("会员信息管理") << command(cmd::OnOpenHyxinxi) << "地址05" << "新地址" << ok
                                  << "SELECT count(*) FROM dian.hy WHERE bianhao='G05' AND dizhi='新地址'";
    }
    void editKeepsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QString, was);
        QFETCH(QString, typed);
        QFETCH(QString, ok);
        QFETCH(QString, stored);
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = onPageThree(command);
        QVERIFY(f);
        ModalSteps steps;
        steps.then<QDialog>([&](QDialog* d) {
            QLineEdit* edit = editShowing(d, was);
            QVERIFY2(edit, qPrintable(QStringLiteral("no field of %1 shows %2").arg(QLatin1String(d->metaObject()->className()), was)));
            typeOver(edit, typed);
            if (QTest::currentTestFailed())
                return;
            QPushButton* button = uitest::buttonOf(d, ok);
            QVERIFY(button);
            QVERIFY(xinput::click(button));
        });
        QTableView* g = f->grid();
        QVERIFY2(steps.run([&] { QVERIFY(xinput::click(g->viewport(), 2, g->visualRect(g->model()->index(0, 1)).center())); }),
                 qPrintable(steps.failure() + QLatin1Char(' ') + prompts.shown.join('|')));
        QCOMPARE(value(stored), 1.0);
        QCOMPARE(counted(f), status(kRows, 3));
    }

    // The first row of the page deleted with the screen's delete button,
    // the question answered 是: the list stays on its page, or shows the
    // page before when the row was the last page's only one.
    void deleteKeepsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("lastPage");  // the last page's only row, else the third page's first
        QTest::addColumn<QString>("after");
        for (const bool last : {false, true}) {
            const QString after = status(kRows - 1, last ? 4 : 3);
            const char* where = last ? "the last page's only row" : "page 3";
            QTest::addRow("商品信息, %s", where) << command(cmd::OnOpenShangpin) << "删除商品(DEL)" << last << after;
            QTest::addRow("单位信息, %s", where) << command(cmd::OnOpenDanwei) << "删除Del" << last << after;
            QTest::addRow("会员信息管理, %s", where) << command(cmd::OnOpenHyxinxi) << "删除会员" << last << after;
        }
    }
    void deleteKeepsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QString, button);
        QFETCH(bool, lastPage);
        QFETCH(QString, after);
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = lastPage ? open(command) : onPageThree(command);
        QVERIFY(f);
        if (lastPage)
            QVERIFY2(turnTo(f, QStringLiteral("最后一页"), (kRows + 1) / 2), qPrintable(f->statusLabel()->text()));
        chooseFirstRow(f);
        QPushButton* del = uitest::buttonOf(f, button);
        QVERIFY(del);
        prompts.answerYes();
        QVERIFY(xinput::click(del));
        QTRY_COMPARE(prompts.questions.size(), 1);
        QTest::qWait(200);
        QCOMPARE(counted(f), after);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('|')));
    }

    // A workbook of one new row imported through "▲导出/导入", "EXCEL导入"
    // and the file dialog (its path typed), the question answered 是: the
    // list counts the new row and stays on its page.
    void importKeepsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("会员信息管理") << command(cmd::OnOpenHyxinxi)
                                  << QStringList{"会员编号", "持卡人", "联系电话", "地址", "积分", "消费金额", "充值金额"}
                                  << QStringList{"N01", "新会员", "", "", "5", "", ""};
        QTest::newRow("客户信息") << command(cmd::OnOpenKehu) << QStringList{"名称", "地址", "电话", "联系人", "金额", "到账"}
                              << QStringList{"新客户", "路", "1", "王", "5", "0"};
    }
    void importKeepsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, cells);
        const QString path = db.folder() + QStringLiteral("/import.xls");
        QVERIFY(biff::writeXls(path, QStringLiteral("Sheet1"), {sheetRow(titles), sheetRow(cells)}));
        ScriptedPrompter prompts;
        prompts.answerYes();
        xinput::WindowManagerStandIn wm;
        CListFrame* f = onPageThree(command);
        QVERIFY(f);
        importWorkbook(f, path, prompts);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(counted(f), status(kRows + 1, 3));
    }

    // 商品信息 newest first (as an added product leaves it) on its last
    // page, two products imported: the page of the same number shows the
    // rows it now holds, and ▶ and ⏭ show the two last rows on the new last
    // page, never an empty one.
    void importOnTheLastPageKeepsItsPlace()
    {
        const QString path = db.folder() + QStringLiteral("/products.xls");
        QVERIFY(biff::writeXls(path, QStringLiteral("Sheet1"),
                               {sheetRow({"商品名称", "商品编码", "货号", "规格", "一级类别", "二级类别", "辅助类别", "计量单位", "产地",
                                     "零售价", "进价", "数量"}),
                                sheetRow({"新品甲", "N01", "", "", "饮料", "", "", "瓶", "", "3", "2", ""}),
                                sheetRow({"新品乙", "N02", "", "", "饮料", "", "", "瓶", "", "3", "2", ""})}));
        ScriptedPrompter prompts;
        prompts.answerYes();
        xinput::WindowManagerStandIn wm;
        CListFrame* f = open(command(cmd::OnOpenShangpin));
        QVERIFY(f);
        f->pager().setSort(QStringLiteral("a.spid"), true);
        QVERIFY(f->RefreshPage());
        QVERIFY2(turnTo(f, QStringLiteral("最后一页"), 5), qPrintable(f->statusLabel()->text()));
        QCOMPARE(column(f, "bianma"), QStringList{code(1)});
        importWorkbook(f, path, prompts);
        if (QTest::currentTestFailed())
            return;
        // Newest first: N02, N01, G09 ... G01; the fifth page holds rows 9 and 10.
        QCOMPARE(counted(f), status(kRows + 2, 5));
        QCOMPARE(column(f, "bianma"), (QStringList{code(3), code(2)}));
        QVERIFY(press(f, QStringLiteral("下一页"), 6));
        QCOMPARE(counted(f), status(kRows + 2, 6));
        QCOMPARE(column(f, "bianma"), QStringList{code(1)});
        QVERIFY(press(f, QStringLiteral("第一页"), 1));
        QVERIFY(press(f, QStringLiteral("最后一页"), 6));
        QCOMPARE(counted(f), status(kRows + 2, 6));
        QCOMPARE(column(f, "bianma"), QStringList{code(1)});
    }

    // Another computer adds a product while the list stands on its third
    // page: ▶, ◀ and ⏭ each count the list again, and ⏭ shows the list's
    // last page with both its rows.
    void pageButtonsCountWhatAnotherComputerAdded()
    {
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = onPageThree(command(cmd::OnOpenShangpin));
        QVERIFY(f);
        CAdoConn other(QStringLiteral("another computer"));
        QVERIFY(other.Insert(QStringLiteral("dian.shangpin"),
                             {{"userid", 1}, {"spming", QStringLiteral("商品新")}, {"bianma", QStringLiteral("G10")},
                              {"leiid", ids().category}, {"danwei", QStringLiteral("个")}},
                             QStringLiteral("spid"))
                > 0);
        QVERIFY(press(f, QStringLiteral("下一页"), 4));
        QCOMPARE(counted(f), status(kRows + 1, 4));
        QVERIFY(press(f, QStringLiteral("上一页"), 3));
        QCOMPARE(counted(f), status(kRows + 1, 3));
        QVERIFY(press(f, QStringLiteral("最后一页"), 5));
        QCOMPARE(counted(f), status(kRows + 1, 5));
        QCOMPARE(column(f, "bianma"), (QStringList{code(9), QStringLiteral("G10")}));
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join('|')));
    }

    // A click on a page button leaves the keys in the grid: the arrow keys
    // move the row on the page turned to, and never walk the focus out of
    // the list (to 库存状况's category tree, which would list anew from page 1).
    void pageButtonsLeaveTheKeysInTheGrid()
    {
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = open(command(cmd::OnOpenKucun));
        QVERIFY(f);
        chooseFirstRow(f);
        for (const auto& [tip, page] : {std::pair{"下一页", 2}, std::pair{"最后一页", 5}, std::pair{"上一页", 4}}) {
            QVERIFY(press(f, QString::fromUtf8(tip), page));
            QCOMPARE(QApplication::focusWidget(), f->grid());
            // Down past the page to the grid's foot (its subtotal and total
            // rows), up again to the page's last row.
            QVERIFY(xinput::keys(QStringLiteral("Down Down Down Down Down Up Up")));
            QTRY_COMPARE(f->currentPageRow(), page == 5 ? 0 : 1);  // the last page holds one row
            QTest::qWait(100);
            QCOMPARE(counted(f), status(kRows, page));
            QCOMPARE(QApplication::focusWidget(), f->grid());
        }
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join('|')));
    }

    // A warehouse, store or period chosen through `button` changes the
    // figures of the same rows: the third page stays.
    void choiceKeepsThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("button");
        const QString warehouse = QStringLiteral("选择仓库");
        QTest::newRow("库存状况, 仓库") << command(cmd::OnOpenKucun) << warehouse;
        QTest::newRow("库存阶段汇总, 仓库") << command(cmd::OnOpenKucunfenleiHz) << warehouse;
        QTest::newRow("库存阶段汇总, 时间段") << command(cmd::OnOpenKucunfenleiHz) << "选择时间段";
        QTest::newRow("商品销售状况, 门店") << command(cmd::OnOpenSpxs) << "选择门店";
        QTest::newRow("期初库存, 仓库") << command(cmd::OnOpenQcKucun) << warehouse;
    }
    void choiceKeepsThePage()
    {
        QFETCH(QString, command);
        QFETCH(QString, button);
        ScriptedPrompter prompts;
        xinput::WindowManagerStandIn wm;
        CListFrame* f = onPageThree(command);
        QVERIFY(f);
        QPushButton* b = uitest::buttonOf(f, button);
        QVERIFY(b);
        ModalSteps steps;
        steps.then<QDialog>(&TestListPages::answerChoice);
        QVERIFY2(steps.run([&] { QVERIFY(xinput::click(b)); }), qPrintable(steps.failure()));
        QTest::qWait(200);
        QCOMPARE(counted(f), status(kRows, 3));
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join('|')));
    }

    // On the third page, "G" typed into the search box and Enter: the
    // search's first page, the box keeping the keyboard with "G" selected,
    // so that "5" typed next replaces it. With the window manager's
    // stand-in and without it (the wait box of the search closing gives
    // the keyboard back to no one).
    void searchEnterSelectsTheText_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("windowManager");
        const QList<QPair<const char*, const char*>> lists{
            {"商品信息", cmd::OnOpenShangpin},     {"单位信息", cmd::OnOpenDanwei},
            {"客户信息", cmd::OnOpenKehu},         {"期初库存", cmd::OnOpenQcKucun},
            {"期初应收应付", cmd::OnOpenQcdanwei}, {"库存状况", cmd::OnOpenKucun},
            {"库存阶段汇总", cmd::OnOpenKucunfenleiHz}, {"库存盘点明细", cmd::OnOpenPandianMx},
            {"商品销售明细", cmd::OnOpenSpxsmx},   {"客户销售统计", cmd::OnOpenSpxsdw},
            {"销售利润分析", cmd::OnOpenSpxslr},   {"商品销售状况", cmd::OnOpenSpxs},
            {"会员信息管理", cmd::OnOpenHyxinxi}};
        for (const bool wm : {true, false})
            for (const auto& [title, c] : lists)
                QTest::addRow("%s%s", title, wm ? "" : ", no window manager") << command(c) << wm;
    }
    void searchEnterSelectsTheText()
    {
        QFETCH(QString, command);
        QFETCH(bool, windowManager);
        ScriptedPrompter prompts;
        std::unique_ptr<xinput::WindowManagerStandIn> wm(windowManager ? new xinput::WindowManagerStandIn : nullptr);
        CListFrame* f = onPageThree(command);
        QVERIFY(f);
        QLineEdit* box = f->searchEdit();
        QVERIFY(box);
        QVERIFY(xinput::click(box));
        QVERIFY(xinput::type(QStringLiteral("G")));
        QVERIFY(xinput::keys(QStringLiteral("Return")));
        QCOMPARE(counted(f), status(kRows, 1));
        QTest::qWait(200);
        const QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == box, focus ? focus->metaObject()->className() : "no widget has the keyboard");
        QCOMPARE(box->selectedText(), QStringLiteral("G"));
        QVERIFY(xinput::type(QStringLiteral("5")));
        QCOMPARE(box->text(), QStringLiteral("5"));
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join('|')));
    }
};

MIRL_TEST_MAIN(TestListPages)
#include "tst_listpages.moc"
