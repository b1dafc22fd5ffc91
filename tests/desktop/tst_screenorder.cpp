// Which screen is in front, on a real X server (a private Xvfb): a document
// opened from its list, with or without the banner of its state, is the
// current screen once the banner has closed, also after the main window got
// the keyboard back, whether a window manager gives it back (a stand-in
// plays one) or the user clicks into the window; closing a screen brings
// back the one used before it; the print view's 退出 returns to the
// document it printed. Keys and clicks go through the X server (xdotool).
#include "XInput.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TabGroups.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/DocFixture.h"
#include "documents/DocKind.h"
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

    // Clicks the status bar: the main window takes the keyboard as the user
    // clicking into it gives it.
    void clickIntoTheWindow() { QVERIFY(xinput::click(frame->statusBar(), 1, QPoint(5, frame->statusBar()->height() / 2))); }

    void closeScreens()
    {
        for (CDocumentEditor* e : frame->findChildren<CDocumentEditor*>())
            e->session().m_bModified = false;
        for (QMdiSubWindow* w : frame->allScreens())
            if (w != frame->navigationFrame())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        openDatabase(db);
        seedStore();
        frame = showMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    void cleanupTestCase()
    {
        if (frame) {
            closeScreens();
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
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
        QModelIndex at;
        QVERIFY(testwait::until(QStringLiteral("%1 in the list").arg(key), [&] { return (at = rowOf(f->grid(), key)).isValid(); }));
        f->grid()->scrollTo(at);

        std::unique_ptr<xinput::WindowManagerStandIn> wm(windowManager ? new xinput::WindowManagerStandIn : nullptr);
        QStringList banners;
        QObject watching;  // the watch ends with the row
        if (state != doc::kPosted)
            uitest::whenActive<CDanjuTishiDlg>(&watching, [&](CDanjuTishiDlg* d) {
                banners << d->m_strText;
                auto* ok = d->findChild<QPushButton*>();
                QVERIFY(ok);
                QVERIFY(xinput::click(ok));
            });
        const QList<QMdiSubWindow*> before = frame->allScreens();
        QVERIFY(xinput::click(f->grid()->viewport(), 2, f->grid()->visualRect(at).center()));
        QMdiSubWindow* added = nullptr;
        QVERIFY(testwait::until(QStringLiteral("the screen of the %1 to open").arg(kind), [&] {
            for (QMdiSubWindow* w : frame->allScreens())
                if (!before.contains(w))
                    added = w;
            return added && !QApplication::activeModalWidget();
        }));
        QCOMPARE(banners.size(), state == doc::kPosted ? 0 : 1);
        auto* view = qobject_cast<CDocumentEditor*>(added->widget());
        QVERIFY(view);
        QCOMPARE(added->windowTitle(), kind);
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
                const QTabBar* bar = frame->tabGroups()->tabBar(area());
                const int tab = int(area()->subWindowList(QMdiArea::CreationOrder).indexOf(w));
                QVERIFY(xinput::click(const_cast<QTabBar*>(bar), 1, bar->tabRect(tab).center()));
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
