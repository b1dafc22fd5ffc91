// Which screen is in front, on a real X server (a private Xvfb): a document
// opened from its list, with or without the banner of its state, is the
// current screen once the banner has closed, also after the main window got
// the keyboard back, whether a window manager gives it back (a stand-in
// plays one) or the user clicks into the window; closing a screen brings
// back the one used before it; the print view's 退出 returns to the
// document it printed; a list whose document was posted, saved again,
// turned into a template or completed on another screen shows what the
// database now holds when it is back in front. Keys and clicks go through
// the X server (xdotool).
#include "XInput.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TabGroups.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/DocFixture.h"
#include "documents/DocKind.h"
#include "documents/Messages.h"
#include "documents/StoredDocuments.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentEditor.h"
#include "printing/ui/PrintView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"
#include "support/Wait.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using namespace docfixture;

namespace {
// The frame whose screen is painted in the middle of the screen area: the
// one the user sees.
QMdiSubWindow* frameShown(QMdiArea* area)
{
    QWidget* w = area->viewport()->childAt(area->viewport()->rect().center());
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return qobject_cast<QMdiSubWindow*>(w);
}

// The list a document of `kind` in `state` is opened from.
const char* listOf(const doc::DocKind& kind, const QString& state)
{
    if (!kind.journal)  // an order
        return kind.name == QStringLiteral("进货订单") ? cmd::OnOpenDingdanJin : cmd::OnOpenDingdanXs;
    if (state == doc::kDraft)
        return cmd::OnOpenDanjuCaogao;
    if (state == doc::kTemplate)
        return cmd::OnOpenDanjuMoban;
    return cmd::OnOpenDanLiushui;
}

// The row of the list that shows `key` in any column.
QModelIndex rowOf(const QTableView* grid, const QString& key)
{
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString().trimmed() == key)
                return m->index(r, c);
    return {};
}
}

class TestScreenOrder : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

    QMdiArea* area() const { return frame->mdiArea(); }

    // The screen in front, as the user sees it and as the keyboard finds it:
    // the group's current tab, the frame painted in the middle and, while
    // the main window is active, the active sub-window; nullptr when these
    // disagree.
    QWidget* screenInFront() const
    {
        const QList<QMdiSubWindow*> tabs = area()->subWindowList(QMdiArea::CreationOrder);
        const QTabBar* bar = frame->tabGroups()->tabBar(area());
        const int tab = bar ? bar->currentIndex() : -1;
        QMdiSubWindow* current = tab >= 0 && tab < tabs.size() ? tabs.at(tab) : nullptr;
        if (!current || frameShown(area()) != current)
            return nullptr;
        if (frame->isActiveWindow() && area()->activeSubWindow() != current)
            return nullptr;
        return current->widget();
    }

    // Waits until `view` is in front with the main window active, and stays so.
    bool inFront(QWidget* view, const QString& what)
    {
        if (!testwait::until(what, [&] { return frame->isActiveWindow() && screenInFront() == view; }))
            return false;
        QTest::qWait(150);
        if (screenInFront() != view) {
            QTest::qFail(qPrintable(what + QStringLiteral(": it went behind another screen")), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    static QString titleOf(const QWidget* view)
    {
        const auto* f = view ? qobject_cast<const QMdiSubWindow*>(view->parentWidget()) : nullptr;
        return f ? f->windowTitle() : QStringLiteral("none");
    }

    // Opens a command's screen and waits until it is in front; the journal's
    // period question, which comes once its frame shows, is cancelled (every
    // period).
    QWidget* open(const char* command)
    {
        QObject watching;
        if (QLatin1String(command) == QLatin1String(cmd::OnOpenDanLiushui))
            uitest::whenActive<CXzsjdDlg>(&watching, [](CXzsjdDlg* d) { d->reject(); });
        if (!ScreenRegistry::open(QString::fromLatin1(command)))
            return nullptr;
        QWidget* view = ScreenRegistry::lastView();
        return inFront(view, QStringLiteral("the screen of %1 to come to the front").arg(QLatin1String(command))) ? view : nullptr;
    }

    // Double-clicks the row of `key` in list `f` and waits for the screen of
    // the document it opens (its banner, if it shows one, answered 确定);
    // *banners gets the banners' texts.
    CDocumentEditor* openFromList(CListFrame* f, const QString& key, QStringList* banners = nullptr)
    {
        QModelIndex at;
        if (!testwait::until(QStringLiteral("%1 in the list").arg(key), [&] { return (at = rowOf(f->grid(), key)).isValid(); }))
            return nullptr;
        f->grid()->scrollTo(at);
        QStringList shown;
        QObject watching;  // the watch ends with the opening
        uitest::whenActive<CDanjuTishiDlg>(&watching, [&](CDanjuTishiDlg* d) {
            shown << d->m_strText;
            auto* ok = d->findChild<QPushButton*>();
            QVERIFY(ok);
            QVERIFY(xinput::click(ok));
        });
        const QList<QMdiSubWindow*> before = frame->allScreens();
        if (!xinput::click(f->grid()->viewport(), 2, f->grid()->visualRect(at).center()))
            return nullptr;
        QMdiSubWindow* added = nullptr;
        if (!testwait::until(QStringLiteral("the screen of %1 to open").arg(key), [&] {
                for (QMdiSubWindow* w : frame->allScreens())
                    if (!before.contains(w))
                        added = w;
                return added && !QApplication::activeModalWidget();
            }))
            return nullptr;
        if (banners)
            *banners = shown;
        return qobject_cast<CDocumentEditor*>(added->widget());
    }

    // Clicks the tab of `w`, as the user brings a screen back.
    bool use(QMdiSubWindow* w)
    {
        const QTabBar* bar = frame->tabGroups()->tabBar(area());
        const int tab = int(area()->subWindowList(QMdiArea::CreationOrder).indexOf(w));
        return tab >= 0 && xinput::click(const_cast<QTabBar*>(bar), 1, bar->tabRect(tab).center());
    }

    static QMdiSubWindow* frameOf(QWidget* view) { return qobject_cast<QMdiSubWindow*>(view->parentWidget()); }

    // The text list `f` shows under `field` in the row of `key`; "gone" when it shows no such row.
    static QString shownIn(const CListFrame* f, const QString& key, const QString& field)
    {
        const QModelIndex at = rowOf(f->grid(), key);
        return at.isValid() ? at.siblingAtColumn(f->sectionOf(field)).data().toString().trimmed() : QStringLiteral("gone");
    }

    // Clicks the status bar: the main window takes the keyboard as the user
    // clicking into it gives it.
    void clickIntoTheWindow() { QVERIFY(xinput::click(frame->statusBar(), 1, QPoint(5, frame->statusBar()->height() / 2))); }

    void closeScreens() { uitest::closeScreens(frame); }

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
    void init() { seedStore(); }
    void cleanup() { closeScreens(); }

    // Every kind that opens in a screen of its own, in every state its list
    // opens it in, double-clicked in that list. A banner is answered with a
    // click on 确定; then the keyboard comes back to the main window, from
    // the window manager's stand-in or from the user's click into it.
    void documentOpenedFromItsListIsInFront_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("windowManager");
        const QList<QPair<QString, const char*>> states{
            {doc::kPosted, "posted"}, {doc::kReversed, "reversed"}, {doc::kDraft, "draft"}, {doc::kTemplate, "template"}};
        for (const doc::DocKind& k : doc::allKinds()) {
            if (k.modal)
                continue;  // a dialog over the list, never a screen
            for (const auto& [state, name] : states)
                if (k.states.contains(state))
                    QTest::addRow("%s %s", qPrintable(k.name), name) << k.name << state << true;
        }
        // As the user meets it without a window manager: the keyboard comes
        // back with a click into the window.
        QTest::newRow("调拨单 reversed, no window manager") << "调拨单" << doc::kReversed << false;
        QTest::newRow("报损单 reversed, no window manager") << "报损单" << doc::kReversed << false;
        QTest::newRow("盘点单 draft, no window manager") << "盘点单" << doc::kDraft << false;
        QTest::newRow("调拨单 draft, no window manager") << "调拨单" << doc::kDraft << false;
        QTest::newRow("销售单 template, no window manager") << "销售单" << doc::kTemplate << false;
        QTest::newRow("进货单 posted, no window manager") << "进货单" << doc::kPosted << false;
    }
    void documentOpenedFromItsListIsInFront()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, windowManager);
        const doc::DocKind& k = *doc::kindByName(kind);
        QString why;
        const QString key = storedDocument(k, state, &why);
        QVERIFY2(!key.isEmpty(), qPrintable(why));

        QWidget* list = open(listOf(k, state));
        QVERIFY(list);
        auto* f = list->findChild<CListFrame*>();
        QVERIFY(f);

        std::unique_ptr<xinput::WindowManagerStandIn> wm(windowManager ? new xinput::WindowManagerStandIn : nullptr);
        QStringList banners;
        CDocumentEditor* view = openFromList(f, key, &banners);
        QVERIFY(view);
        QCOMPARE(banners.size(), state == doc::kPosted ? 0 : 1);
        QCOMPARE(frameOf(view)->windowTitle(), kind);
        QCOMPARE(view->session().m_strMode, state == doc::kPosted     ? doc::kModeView
                                            : state == doc::kReversed ? doc::kModeReversed
                                            : state == doc::kDraft    ? doc::kModeDraft
                                                                      : doc::kModeTemplate);

        // In front before the keyboard comes back, and after.
        QVERIFY(testwait::until(QStringLiteral("the %1 to be the screen shown").arg(kind), [&] { return screenInFront() == view; }));
        if (!windowManager && !frame->isActiveWindow())
            clickIntoTheWindow();
        QVERIFY2(inFront(view, QStringLiteral("the %1 in front").arg(kind)), qPrintable(titleOf(screenInFront())));
    }

    // A list whose draft changed on the draft's own screen reads its rows
    // again before it is back in front: the draft posted, saved again with a
    // note, or (a payment) saved as a template in its place. A second list
    // opened before it (the journal, the templates) shows the outcome too
    // when its tab is clicked. A list left on the screen beside the draft's
    // group reads its rows again once the posting's print question (a real
    // message box) is answered, not under it.
    void draftListShowsWhatItsDraftBecame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("otherList");
        QTest::addColumn<bool>("beside");
        QTest::newRow("调拨单 posted") << "调拨单" << "post" << cmd::OnOpenDanLiushui << false;
        QTest::newRow("报损单 saved again") << "报损单" << "save again" << QString() << false;
        QTest::newRow("付款单 saved as a template") << "付款单" << "template" << cmd::OnOpenDanjuMoban << false;
        QTest::newRow("调拨单 posted beside the list") << "调拨单" << "post" << QString() << true;
    }
    void draftListShowsWhatItsDraftBecame()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(QString, otherList);
        QFETCH(bool, beside);
        xinput::WindowManagerStandIn wm;
        putStock(ids().product, ids().warehouse, 10, 3.5);  // what the transfer moves
        QString why;
        const QString number = storedDocument(*doc::kindByName(kind), doc::kDraft, &why);
        QVERIFY2(!number.isEmpty(), qPrintable(why));
        QWidget* other = otherList.isEmpty() ? nullptr : open(qPrintable(otherList));
        QVERIFY(otherList.isEmpty() || other);
        QWidget* drafts = open(cmd::OnOpenDanjuCaogao);
        QVERIFY(drafts);
        auto* list = drafts->findChild<CListFrame*>();
        CDocumentEditor* view = openFromList(list, number);
        QVERIFY(view);
        QVERIFY(inFront(view, QStringLiteral("the draft")));

        ScriptedPrompter p;  // the print question answered No
        QObject watching;    // the watches end with the test
        MessageBoxPrompter boxes;
        QString underTheQuestion;
        if (beside) {
            frame->tabGroups()->run(CTabGroups::NewVerticalGroup, frameOf(view));
            QVERIFY(testwait::until(QStringLiteral("the draft's screen in a group beside the list"), [&] {
                return frameOf(view)->mdiArea() != frameOf(drafts)->mdiArea() && drafts->isVisible() && view->isVisible();
            }));
            QTest::qWait(150);  // laid out in its group before it is clicked
            prompt::install(&boxes);  // until `p` goes
            // The question is answered with the mouse, whether or not the box got the keyboard.
            auto* boxWatch = new QTimer(&watching);
            connect(boxWatch, &QTimer::timeout, this, [&, boxWatch] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return;
                boxWatch->stop();
                QTest::qWait(300);  // time for a read that must not come yet
                underTheQuestion = shownIn(list, number, QStringLiteral("beizhu"));
                for (QAbstractButton* b : box->buttons())
                    if (b->text().startsWith(QStringLiteral("否")))
                        QVERIFY(xinput::click(b));
            });
            boxWatch->start(50);
        }
        if (action == QLatin1String("post")) {
            QVERIFY(xinput::click(view->confirmButton()));
        } else if (action == QLatin1String("save again")) {
            QVERIFY(xinput::click(view->findChild<QPlainTextEdit*>()));
            QVERIFY(xinput::type(QStringLiteral("x1")));
            QVERIFY(xinput::click(view->saveAsButton()));  // a kind without templates saves the draft
        } else {
            // 保存为 › 模板单据, and the name it proposes.
            auto* menuWatch = new QTimer(&watching);
            connect(menuWatch, &QTimer::timeout, this, [menuWatch] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                menuWatch->stop();
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("模板单据"))
                        QVERIFY(xinput::click(menu, 1, menu->actionGeometry(a).center()));
            });
            menuWatch->start(50);
            uitest::whenActive<CDanMobanDlg>(&watching, [](CDanMobanDlg* d) {
                QCOMPARE(d->nameEdit()->text(), QStringLiteral("模板1"));
                QVERIFY(xinput::keys("Return"));
            });
            QVERIFY(xinput::click(view->saveAsButton()));
        }
        QVERIFY(testwait::until(QStringLiteral("the screen to start a new document"),
                                [&] { return view->session().m_strMode == doc::kModeNew && !QApplication::activeModalWidget(); }));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        const bool kept = action == QLatin1String("save again");
        if (beside) {
            QCOMPARE(underTheQuestion, QString());  // the row as it was read
            QVERIFY(testwait::until(QStringLiteral("the list beside to read its rows again"),
                                    [&] { return shownIn(list, number, QStringLiteral("beizhu")) == QStringLiteral("gone"); }));
            QVERIFY(view->isVisible());
            QCOMPARE(count(QStringLiteral("dian.caogao"), QStringLiteral("bianhao='%1'").arg(number)), 0);
            return;
        }

        QVERIFY(xinput::keys("ctrl+F4"));
        QVERIFY2(inFront(drafts, QStringLiteral("the draft list after the draft's screen closed")), qPrintable(titleOf(screenInFront())));
        QCOMPARE(shownIn(list, number, QStringLiteral("beizhu")), kept ? QStringLiteral("x1") : QStringLiteral("gone"));
        QCOMPARE(count(QStringLiteral("dian.caogao"), QStringLiteral("bianhao='%1' AND beizhu='x1'").arg(number)), kept ? 1 : 0);
        QCOMPARE(count(QStringLiteral("dian.caogao"), QStringLiteral("bianhao='%1'").arg(number)), kept ? 1 : 0);
        if (!other)
            return;
        QVERIFY(use(frameOf(other)));
        QVERIFY(inFront(other, otherList));
        auto* otherFrame = other->findChild<CListFrame*>();
        if (action == QLatin1String("post")) {
            QCOMPARE(shownIn(otherFrame, number, QStringLiteral("lei")), kind);
            QCOMPARE(count(QStringLiteral("dian.liushui"), QStringLiteral("bianhao='%1' AND hong=0").arg(number)), 1);
        } else {
            QCOMPARE(shownIn(otherFrame, QStringLiteral("模板1"), QStringLiteral("lei")), kind);
            QCOMPARE(count(QStringLiteral("dian.moban"), QStringLiteral("ming='模板1'")), 1);
        }
    }

    // The purchase order list shows an order as its screen saved it again,
    // and as completed once the purchase receipt that took it over posted.
    void orderListShowsWhatItsOrderBecame_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("saved again with a note") << "save again" << "beizhu" << "x1";
        QTest::newRow("completed by a 进货单") << "complete" << "wancheng" << "是";
    }
    void orderListShowsWhatItsOrderBecame()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        xinput::WindowManagerStandIn wm;
        QString why;
        const QString number = storedDocument(*doc::kindByName(QStringLiteral("进货订单")), doc::kPosted, &why);
        QVERIFY2(!number.isEmpty(), qPrintable(why));
        QWidget* orders = open(cmd::OnOpenDingdanJin);
        QVERIFY(orders);
        auto* list = orders->findChild<CListFrame*>();
        QVERIFY(testwait::until(QStringLiteral("the open order listed"),
                                [&] { return shownIn(list, number, QStringLiteral("wancheng")) == QStringLiteral("否"); }));

        ScriptedPrompter p;  // print questions answered No
        QObject watching;
        CDocumentEditor* view = nullptr;
        if (action == QLatin1String("save again")) {
            view = openFromList(list, number);
            QVERIFY(view);
            QVERIFY(inFront(view, QStringLiteral("the order")));
            QVERIFY(xinput::click(view->findChild<QPlainTextEdit*>()));
            QVERIFY(xinput::type(QStringLiteral("x1")));
        } else {
            view = qobject_cast<CDocumentEditor*>(open(cmd::OnOpenDanJin));
            QVERIFY(view);
            uitest::whenActive<CXuanzeDlg>(&watching, [](CXuanzeDlg* d) { d->OnOK(); });
            QVERIFY(xinput::click(view->orderButton()));
            QVERIFY(testwait::until(QStringLiteral("the order's lines on the receipt"),
                                    [&] { return view->session().m_strOrderNumber == number; }));
            p.answerYes();  // complete the order
        }
        QVERIFY(xinput::click(view->confirmButton()));
        QVERIFY(testwait::until(QStringLiteral("the screen to start a new document"), [&] {
            return view->session().m_strMode == doc::kModeNew && view->session().m_strOrderNumber.isEmpty()
                   && !QApplication::activeModalWidget();
        }));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        if (action == QLatin1String("complete"))
            QCOMPARE(p.questions.value(0), doc::msg::kCompleteOrder);

        QVERIFY(xinput::keys("ctrl+F4"));
        QVERIFY2(inFront(orders, QStringLiteral("the order list after the screen closed")), qPrintable(titleOf(screenInFront())));
        QCOMPARE(shownIn(list, number, field), shown);
        QCOMPARE(count(QStringLiteral("dian.dingdan"), QStringLiteral("bianhao='%1' AND %2='%3'").arg(number, field, shown)), 1);
    }

    // Closing the screen in front brings back the one used before it, as
    // the frames were used (clicked tabs and opened screens), not the one
    // beside its tab nor the navigation page.
    void closingReturnsToTheScreenUsedBefore_data()
    {
        QTest::addColumn<QStringList>("steps");  // "open:<command>", "use:<title>", "close", "front:<title>"
        QTest::newRow("opened last, closed first")
            << QStringList{"open:" + QString(cmd::OnOpenCangku), "open:" + QString(cmd::OnOpenDanLiushui),
                           "open:" + QString(cmd::OnOpenShangpin), "close", "front:单据流水", "close", "front:仓库信息",
                           "close", "front:系统导航"};
        QTest::newRow("a tab used again")
            << QStringList{"open:" + QString(cmd::OnOpenCangku), "open:" + QString(cmd::OnOpenDanLiushui),
                           "open:" + QString(cmd::OnOpenShangpin), "use:仓库信息", "use:单据流水", "close",
                           "front:仓库信息", "close", "front:商品信息"};
        QTest::newRow("the navigation page used between")
            << QStringList{"open:" + QString(cmd::OnOpenCangku), "open:" + QString(cmd::OnOpenShangpin), "use:系统导航",
                           "use:仓库信息", "close", "front:系统导航"};
    }
    void closingReturnsToTheScreenUsedBefore()
    {
        QFETCH(QStringList, steps);
        xinput::WindowManagerStandIn wm;
        const auto byTitle = [this](const QString& title) -> QMdiSubWindow* {
            for (QMdiSubWindow* w : frame->allScreens())
                if (w->windowTitle() == title)
                    return w;
            return nullptr;
        };
        for (const QString& step : steps) {
            const QString arg = step.section(':', 1);
            if (step.startsWith("open:")) {
                QVERIFY2(open(qPrintable(arg)), qPrintable(step));
            } else if (step.startsWith("use:")) {
                QMdiSubWindow* w = byTitle(arg);
                QVERIFY2(w, qPrintable(step));
                QVERIFY(use(w));
                QVERIFY(inFront(w->widget(), step));
            } else if (step == QLatin1String("close")) {
                QVERIFY(frame->isActiveWindow());
                QVERIFY(xinput::keys("ctrl+F4"));
            } else {
                QMdiSubWindow* w = byTitle(arg);
                QVERIFY2(w, qPrintable(step));
                QVERIFY2(inFront(w->widget(), step), qPrintable(titleOf(screenInFront())));
            }
        }
    }

    // A posted purchase receipt opened from the journal, printed from its
    // screen: 退出 in the print view brings back the receipt, and closing the
    // receipt then brings back the journal it came from.
    void printViewExitReturnsToTheDocument()
    {
        xinput::WindowManagerStandIn wm;
        const doc::DocKind& k = *doc::kindByName(QStringLiteral("进货单"));
        QString why;
        const QString number = storedDocument(k, doc::kPosted, &why);
        QVERIFY2(!number.isEmpty(), qPrintable(why));
        QWidget* journal = open(cmd::OnOpenDanLiushui);
        QVERIFY(journal);
        auto* f = journal->findChild<CListFrame*>();
        QModelIndex at;
        QVERIFY(testwait::until(QStringLiteral("%1 in the journal").arg(number), [&] { return (at = rowOf(f->grid(), number)).isValid(); }));
        QVERIFY(xinput::click(f->grid()->viewport(), 2, f->grid()->visualRect(at).center()));
        CDocumentEditor* receipt = nullptr;
        QVERIFY(testwait::until(QStringLiteral("the receipt in front"),
                                [&] { return (receipt = qobject_cast<CDocumentEditor*>(screenInFront())) != nullptr; }));
        QVERIFY(inFront(receipt, QStringLiteral("the receipt")));

        ScriptedPrompter p;
        QCOMPARE(receipt->confirmButton()->text(), QStringLiteral("打印"));
        QVERIFY(xinput::click(receipt->confirmButton()));
        CPrintView* print = nullptr;
        QVERIFY(testwait::until(QStringLiteral("the print view in front"),
                                [&] { return (print = qobject_cast<CPrintView*>(screenInFront())) != nullptr; }));
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join('|')));
        auto* exit = print->findChild<QPushButton*>(QStringLiteral("退出"));
        QVERIFY(exit);
        QVERIFY(xinput::click(exit));
        QVERIFY2(inFront(receipt, QStringLiteral("the receipt after 退出")), qPrintable(titleOf(screenInFront())));

        QVERIFY(xinput::keys("ctrl+F4"));
        QVERIFY2(inFront(journal, QStringLiteral("the journal after the receipt closed")), qPrintable(titleOf(screenInFront())));
    }
};

MIRL_TEST_MAIN(TestScreenOrder)
#include "tst_screenorder.moc"
