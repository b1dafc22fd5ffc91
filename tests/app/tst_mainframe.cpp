// The main window with a signed-in employee: commands through their menu
// actions, keys and the navigation page open the registered screens or show
// the exact refusal; child frames and the window itself close only through
// their checks.
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "app/Rights.h"
#include "app/SessionCommands.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/DaohangView.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TabGroups.h"
#include "app/ui/ToolbarCustomize.h"
#include "app/ui/WindowsManagerDlg.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/OrderViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QtTest>
#include <QtWidgets>

namespace {
// A screen standing in for the real ones: names its frame, and may hold
// entries that are not saved.
class FakeScreen : public QWidget, public CScreenView {
    Q_OBJECT
public:
    // The title given here is what activeTitle() reads back from the frame, so a test recognises
    // an opened screen by it alone.
    explicit FakeScreen(const QString& title) { setWindowTitle(title); }
    // Refuses the close while unsaved is set and counts the question either way, so a test can
    // tell how often a screen was asked as well as what came of it.
    bool canClose() override
    {
        ++asked;
        return !unsaved;
    }
    // Nothing is deleted; the count shows that the key arrived at this screen.
    void deleteKey() override { ++deletes; }
    bool unsaved = false;
    int asked = 0;
    int deletes = 0;
};
}

// One main window, database and screen registry serve the whole run, and QtTest calls the slots in
// the order they are declared. init() and cleanup() renew only the prompter, the sign-in and the
// open screens. A test that changes registrations, the toolbar settings or the navigation group
// therefore has to put them back itself.
class TestMainFrame : public QObject {
    Q_OBJECT

    TestDb db;
    // Stays null when initTestCase stops before the window is made, which is why cleanupTestCase
    // tests it.
    CMainFrame* frame = nullptr;
    // Made anew in init() and deleted in cleanup(), so the messages and questions a test compares
    // are its own.
    ScriptedPrompter* prompts = nullptr;
    // Counted over the whole run and not reset by init(). changeOperator expects 0 before its
    // sign-in and 1 after it, so an earlier test that completed a change of operator would upset
    // it.
    int signIns = 0;

    // Writes one rights row for user 1, tying an employee number to a function at a level. A
    // failing QVERIFY in a helper like this leaves only the helper: the test is marked as failed,
    // but its caller carries on.
    void grant(const QString& bianhao, const QString& function, int level)
    {
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.qxian", {{"userid", 1}, {"bianhao", bianhao}, {"ming", "x"}, {"lei", function}, {"quanxian", level}},
                            "qxid") > 0);
    }

    // Sets the global sign-in state directly, without a dialog. The user id is 1 for everybody, so
    // what varies is the level and the employee number, and the rights rows are found by that
    // number: E01 has some, E77 has none.
    void signIn(const QString& level, const QString& bianhao)
    {
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = level;
        theApp.m_strYgBianhao = bianhao;
    }

    // The 1 taken off is the navigation page, which stays open. The count covers one MDI area
    // only: while the tabs are split into groups, mdiArea() is the area of one group and
    // allScreens() has to be used instead.
    int screens() const { return frame->mdiArea()->subWindowList().size() - 1; }
    // Gives an empty string when no frame is active, so a comparison fails with a readable text
    // and no null pointer is followed.
    QString activeTitle() const
    {
        QMdiSubWindow* w = frame->mdiArea()->activeSubWindow();
        return w ? w->windowTitle() : QString();
    }

    // Leaves out the navigation frame, which would refuse and show a warning that the next
    // comparison of messages would see.
    void closeAllScreens()
    {
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (w != frame->navigationFrame()) {
                if (auto* s = dynamic_cast<FakeScreen*>(w->widget()))
                    s->unsaved = false;
                w->close();
            }
        // Closing leaves the destruction of a screen to a deferred delete event. Delivering it by
        // hand means the screens are gone when this returns; changeOperator relies on that when it
        // presses Ctrl+O straight afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Takes keys in Qt's portable spelling, such as "Ctrl+S", and sends them to the main window,
    // not to the screen inside it. Shortcuts fire only in the active window, hence the wait; if
    // the window does not become active, no key is sent and the caller's own checks then fail.
    void pressKeys(const QString& keys)
    {
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QTest::keySequence(frame, QKeySequence(keys, QKeySequence::PortableText));
    }

    // Stand-ins replace the real screens, which the window registered, and
    // the sign-in of a new operator answers at once.
    void installStandIns()
    {
        for (const auto& [id, title] : QList<QPair<const char*, QString>>{{cmd::OnOpenShangpin, QStringLiteral("商品信息")},
                                                                           {cmd::OnOpenKehu, QStringLiteral("客户信息")},
                                                                           {cmd::OnOpenCangku, QStringLiteral("仓库信息")},
                                                                           {cmd::OnOpenDanJin, QStringLiteral("进货单")},
                                                                           {cmd::OnOpenDanXsHuan, QStringLiteral("销售换货单")},
                                                                           {cmd::OnOpenDanpandian, QStringLiteral("盘点单")}}) {
            // A plain copy, because a lambda cannot portably capture a structured binding, and
            // because the factory is called long after this list is gone.
            const QString t = title;
            // The factory builds a new widget at each opening, so two openings of one command give
            // two separate screens with their own counters.
            ScreenRegistry::registerView(QString::fromLatin1(id), [t] { return new FakeScreen(t); });
        }
        // Returning true stands for a completed sign-in. The number changes to E09 so that
        // changeOperator can see the status bar follow it; init() puts E01 back for the next test.
        theApp.m_changeOperatorSignIn = [this] {
            ++signIns;
            theApp.m_strYgBianhao = QStringLiteral("E09");
            return true;
        };
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // Customers and warehouses are left out on purpose: the tests use those two commands to
        // see a refusal for E01.
        grant("E01", QStringLiteral("商品信息"), 1);
        grant("E01", QStringLiteral("进货单"), 3);
        grant("E01", QStringLiteral("销售换货单"), 1);
        grant("E01", QStringLiteral("盘点单"), 1);
        grant("E01", QStringLiteral("更换操作员"), 3);

        signIn(level::kUser, QStringLiteral("E01"));
        frame = showMainFrame();
        QVERIFY(frame);
        installStandIns();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }

    void cleanupTestCase()
    {
        // The window goes before the database. By now cleanup() has deleted the last test's
        // prompter, so a local one is needed to answer yes to whatever the closing asks.
        if (frame) {
            closeAllScreens();
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }

    // Signs E01 in again as an ordinary user, because tests leave an administrator, an unknown
    // level or E09 behind.
    void init()
    {
        prompts = new ScriptedPrompter;
        signIn(level::kUser, QStringLiteral("E01"));
    }
    void cleanup()
    {
        // Runs while the prompter still exists, so anything a closing screen shows still goes to
        // the script.
        closeAllScreens();
        delete prompts;
        prompts = nullptr;
    }

    void startsOnTheNavigationPage()
    {
        QCOMPARE(frame->windowTitle(), CMainFrame::kTitle);
        QCOMPARE(frame->navigationFrame()->windowTitle(), QStringLiteral("系统导航"));
        QVERIFY(frame->navigationFrame()->isMaximized());
        // Group 1 is the state the other tests return to; those that switch the group set it back
        // before they end.
        QCOMPARE(frame->navigationPage()->group(), 1);
        QVERIFY(theApp.m_bNavigationOpen);
        QVERIFY(theApp.m_listViews.isEmpty());
        QCOMPARE(frame->paneText(ID_INDICATOR_EMPLOYEE), QStringLiteral("员工编号:E01"));
        // The clock is checked for its shape only, since its value changes while the test runs.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(frame->paneText(ID_INDICATOR_TIME)).hasMatch());
        QVERIFY(frame->paneText(ID_INDICATOR_DATE).contains(QStringLiteral("年")));
    }

    // A menu command whose screen is not part of the program yet (empty once every one is).
    static QString unbuiltScreen()
    {
        // Looks for the first menu command that needs a right, is not handled by the shell and has
        // no registered screen. The answer depends on the registry at the moment of the call.
        // Although it stands among the slots, QtTest does not run it as a test, because it returns
        // a value.
        for (const commands::Command& c : commands::all())
            if (!c.menu.isEmpty() && !c.shell && !c.right.isEmpty() && !ScreenRegistry::isRegistered(QString::fromLatin1(c.id)))
                return QString::fromLatin1(c.id);
        return {};
    }

    void commandsOpenOrRefuse_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("opens");    // frame title, empty when refused
        QTest::addColumn<QString>("message");  // shown text, empty when none

        const QString user = level::kUser, admin = level::kAdmin;
        // E01 has a level 1 row for this function, and that is enough to open the screen.
        QTest::newRow("view right opens products") << user << cmd::OnOpenShangpin << QStringLiteral("商品信息") << QString();
        QTest::newRow("no right on customers") << user << cmd::OnOpenKehu << QString() << rights::kRefusal;
        // The same command that was refused in the row above: an administrator opens it although
        // no rights row names it.
        QTest::newRow("administrator without rows") << admin << cmd::OnOpenKehu << QStringLiteral("客户信息") << QString();
        QTest::newRow("empty level with no row") << QString() << cmd::OnOpenCangku << QString() << rights::kRefusal;
        QTest::newRow("unknown level with no row") << QStringLiteral("店长") << cmd::OnOpenCangku << QString() << rights::kRefusal;
        // The row exists only while some screen is unbuilt; otherwise the id would be empty and no
        // action could be found for it.
        if (!unbuiltScreen().isEmpty())
            QTest::newRow("not built yet: nothing") << admin << unbuiltScreen() << QString() << QString();
        // The refusal differs from the one for a missing right: here the level itself is what
        // counts.
        QTest::newRow("initialisation: ordinary") << user << cmd::OnOpenChushihua << QString() << rights::kAdminOnly;
    }
    void commandsOpenOrRefuse()
    {
        QFETCH(QString, level);
        QFETCH(QString, command);
        QFETCH(QString, opens);
        QFETCH(QString, message);
        // Overrides the sign-in made by init(), before the command is triggered, since the level
        // decides the outcome.
        signIn(level, QStringLiteral("E01"));
        QAction* a = frame->action(command);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(screens(), opens.isEmpty() ? 0 : 1);
        if (!opens.isEmpty()) {
            QCOMPARE(activeTitle(), opens);
            QVERIFY(frame->mdiArea()->activeSubWindow()->isMaximized());
            QCOMPARE(theApp.m_listViews.size(), 1);
        }
        // Compares the whole list, so a second message, or any message beside a screen that
        // opened, fails as well.
        QCOMPARE(prompts->messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // Whatever the menu holds, an employee whose level is not a known one
    // gets no screen that needs a right, and no administrator command.
    void unknownLevelIsRefusedEverything_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("empty level") << QString();
        QTest::newRow("unknown level") << QStringLiteral("店长");
        // The space at the end belongs to the value. Trimming the level before it is compared
        // could turn this row into a known level.
        QTest::newRow("administrator in other letters") << QStringLiteral("系统管理员 ");
    }
    void unknownLevelIsRefusedEverything()
    {
        QFETCH(QString, level);
        // Every command may open; stand-ins take the place of the screens.
        for (const commands::Command& c : commands::all())
            if (!c.right.isEmpty() || commands::has(c.guard, commands::Guard::AdminOnly))
                ScreenRegistry::registerView(QString::fromLatin1(c.id), [] { return new FakeScreen(QStringLiteral("x")); });
        // The books are open, so the closing is offered too.
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO dian.kaizhang (userid, kai) VALUES (1, '开')")));
        // E01 holds rights, but under another number they are not this employee's.
        signIn(level, QStringLiteral("E77"));
        // Counts the commands really checked, for the lower bound after the loop.
        int tested = 0;
        for (const commands::Command& c : commands::all()) {
            const bool needsRight = !c.right.isEmpty();
            const bool adminOnly = commands::has(c.guard, commands::Guard::AdminOnly);
            if (!needsRight && !adminOnly)
                continue;
            prompts->clear();
            // Opens through the registry and not through the menu action, so a disabled menu item
            // cannot hide a missing refusal. The prompter is cleared for each command, which ties
            // the one message to that command.
            QVERIFY2(!ScreenRegistry::open(QString::fromLatin1(c.id)), c.id);
            // A command that needs a right and is also for administrators only must show the
            // refusal for the right, so the right is what it is tested for first.
            QCOMPARE(prompts->messages, QStringList{needsRight ? rights::kRefusal : rights::kAdminOnly});
            ++tested;
        }
        QCOMPARE(screens(), 0);
        // Without this bound the loop would pass even if the filter let no command through.
        QVERIFY(tested > 50);
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.kaizhang")));
        // The real screens again, then the stand-ins of the other tests.
        for (const commands::Command& c : commands::all())
            ScreenRegistry::unregister(QString::fromLatin1(c.id));
        registerScreens();
        installStandIns();
    }

    void unbuiltCommandsAreDisabled()
    {
        QVERIFY(frame->action(cmd::OnOpenShangpin)->isEnabled());
        if (!unbuiltScreen().isEmpty())
            QVERIFY(!frame->action(unbuiltScreen())->isEnabled());
        QVERIFY(frame->action(cmd::OnAppAbout)->isEnabled());
        QVERIFY(frame->action(cmd::OnChangeOperator)->isEnabled());
    }

    void keysOpenScreens_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Ctrl+S products") << "Ctrl+S" << QStringLiteral("商品信息");
        QTest::newRow("Ctrl+J purchase receipt") << "Ctrl+J" << QStringLiteral("进货单");
        QTest::newRow("Ctrl+H exchange") << "Ctrl+H" << QStringLiteral("销售换货单");
        QTest::newRow("Alt+P stocktaking") << "Alt+P" << QStringLiteral("盘点单");
        // A second key for the same command: this row and the one above must open the same screen.
        QTest::newRow("Alt+Enter stocktaking too") << "Alt+Return" << QStringLiteral("盘点单");
    }
    void keysOpenScreens()
    {
        QFETCH(QString, keys);
        QFETCH(QString, opens);
        pressKeys(keys);
        QCOMPARE(screens(), 1);
        QCOMPARE(activeTitle(), opens);
        // E01 holds a right to each screen in the rows, so a message here would mean that a key
        // ran another command.
        QVERIFY(prompts->messages.isEmpty());
    }

    // Tab and Shift+Tab leave a grid of a screen for the controls around it
    // (Qt's grids would walk their cells and wrap round, trapping the
    // keyboard); the arrows move inside it.
    void tabLeavesAGrid()
    {
        // A bare widget is enough, because only the movement of the focus is tested. The tab order
        // follows the order in which the children are created: line edit, grid, button.
        auto* screen = new QWidget;
        auto* lay = new QVBoxLayout(screen);
        auto* before = new QLineEdit(screen);
        auto* grid = new QTableWidget(2, 2, screen);
        auto* after = new QPushButton(QStringLiteral("新增"), screen);
        // The casts give the list one element type; the compiler cannot deduce one from three
        // different widget classes.
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
            lay->addWidget(w);
        frame->addScreen(screen);
        // QApplication::focusWidget() gives null unless the application has an active window, so
        // the comparisons below need this.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        // Moves to cell (0, 1), which has neighbours in both directions. A grid that walked its
        // cells would take Tab to (1, 0) and Shift+Tab to (0, 0), keeping the focus, and both
        // comparisons below would fail.
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentColumn(), 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Every shortcut a menu item shows runs that item's command: each command
    // is replaced by a recorder, and the key shown beside it is pressed.
    void everyShownShortcutRunsItsCommand()
    {
        // An administrator opens commands without rights rows, so no key is lost to a refusal.
        signIn(level::kAdmin, QStringLiteral("E01"));
        QStringList ran;
        for (const commands::Command& c : commands::all())
            if (!c.menu.isEmpty()) {
                const QString id = QString::fromLatin1(c.id);
                // The recorder holds a reference to the local list, so it must not stay registered
                // after this function ends. The id is captured by value, as it goes out of scope
                // with each round of the loop.
                ScreenRegistry::registerAction(id, [&ran, id] { ran << id; });
            }
        // Commands that had no screen now have a recorder; the refresh enables them, and a
        // disabled action would not answer its shortcut.
        frame->refreshCommandStates(true);
        // Runs on every way out, including the early return of a failed check. It is declared
        // after the list of recorded ids, so it is destroyed first and the recorders are gone
        // before the list they refer to.
        auto restore = qScopeGuard([this] {
            for (const commands::Command& c : commands::all())
                ScreenRegistry::unregister(QString::fromLatin1(c.id));
            registerScreens();
            installStandIns();
            frame->refreshCommandStates(true);
        });
        int shown = 0;
        for (const commands::Command& c : commands::all()) {
            if (c.menu.isEmpty())
                continue;
            QAction* a = frame->action(c.id);
            QVERIFY2(a, c.id);
            // What the menu draws: a text after a tab, else the action's first key.
            const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
            // With a text such as "caption", a tab and "Ctrl+S", everything after the tab is
            // taken; without a tab the action's own shortcut is.
            const QString keys = tab >= 0 ? a->text().mid(tab + 1) : a->shortcut().toString(QKeySequence::PortableText);
            // value(0) is an empty string for a command without keys, so such an item must show no
            // shortcut either.
            QCOMPARE(keys, c.keys.value(0));
            if (keys.isEmpty())
                continue;
            ++shown;
            ran.clear();
            pressKeys(keys);
            // The list must hold exactly this id. It is empty when nothing ran, as with a shortcut
            // two actions share, and longer when one key ran two commands.
            QVERIFY2(ran == QStringList{QString::fromLatin1(c.id)}, qPrintable(keys + QLatin1String(" ran ") + ran.join(',')));
        }
        // Makes sure that the loop pressed a fair number of keys and did not skip nearly every
        // command for want of one.
        QVERIFY(shown > 20);
        QCOMPARE(frame->action(cmd::OnOpenDanXsHuan)->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    }

    // Ctrl+F4 closes the screen in front, asking it first as its frame's
    // close button does; the navigation page stays.
    void ctrlF4ClosesTheActiveScreen()
    {
        frame->action(cmd::OnOpenShangpin)->trigger();
        frame->action(cmd::OnOpenDanJin)->trigger();
        QCOMPARE(screens(), 2);
        // The receipt was opened last, so its frame is the active one and the products lie behind
        // it.
        auto* receipt = dynamic_cast<FakeScreen*>(frame->mdiArea()->activeSubWindow()->widget());
        QVERIFY(receipt);
        receipt->unsaved = true;
        pressKeys(QStringLiteral("Ctrl+F4"));
        // One question and still two screens: the key went through the frame's check and the
        // refusal held.
        QCOMPARE(receipt->asked, 1);
        QCOMPARE(screens(), 2);
        receipt->unsaved = false;
        // This close succeeds, and the deferred delete below destroys the receipt, so its pointer
        // must not be used after that.
        pressKeys(QStringLiteral("Ctrl+F4"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens(), 1);
        QMdiSubWindow* products = frame->mdiArea()->subWindowList().last();
        QCOMPARE(products->windowTitle(), QStringLiteral("商品信息"));
        // Brings the products to the front explicitly, so that the next key does not depend on
        // which frame Qt activates after a close.
        frame->tabGroups()->activate(products);
        pressKeys(QStringLiteral("Ctrl+F4"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens(), 0);
        QVERIFY(prompts->messages.isEmpty());
    }

    void keyWithoutRightIsRefused()
    {
        pressKeys(QStringLiteral("Shift+Q"));  // customers
        QCOMPARE(screens(), 0);
        QCOMPARE(prompts->messages, QStringList{rights::kRefusal});
    }

    // An open screen is not brought forward in place of a new one: each trigger adds a frame and
    // an entry in the list of views.
    void sameScreenOpensTwice()
    {
        frame->action(cmd::OnOpenDanJin)->trigger();
        frame->action(cmd::OnOpenDanJin)->trigger();
        QCOMPARE(screens(), 2);
        QCOMPARE(theApp.m_listViews.size(), 2);
    }

    void navigationCannotBeClosed()
    {
        // close() returning false shows that the frame ignored the close event; the checks below
        // make sure the user was also told why.
        QVERIFY(!frame->navigationFrame()->close());
        QCOMPARE(prompts->messages, QStringList{CChildFrame::kCannotCloseNavigation});
        QCOMPARE(prompts->icons, QList<Prompter::Icon>{Prompter::Warning});
        QVERIFY(frame->navigationFrame()->isVisible());
    }

    void unsavedScreenStaysOpen()
    {
        // What an opener hands over to the screen is set before the command runs. The test follows
        // these two values: a refused close must keep them, a completed one must empty them so
        // that they do not outlive the screen.
        theApp.m_strOpenMode = QStringLiteral("cao");
        theApp.m_strOpenBianhao = QStringLiteral("JH-20260101-001");
        frame->action(cmd::OnOpenDanJin)->trigger();
        auto* screen = qobject_cast<FakeScreen*>(ScreenRegistry::lastView());
        QVERIFY(screen);
        screen->unsaved = true;
        QMdiSubWindow* w = frame->mdiArea()->activeSubWindow();
        QVERIFY(!w->close());
        QCOMPARE(screen->asked, 1);
        QCOMPARE(screens(), 1);
        QCOMPARE(theApp.m_strOpenMode, QStringLiteral("cao"));  // kept with its entries

        screen->unsaved = false;
        // The same frame now closes because its screen agrees. The view list and both handed-over
        // values are checked only after the screen has been destroyed.
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens(), 0);
        QVERIFY(theApp.m_listViews.isEmpty());
        QVERIFY(theApp.m_strOpenMode.isEmpty());
        QVERIFY(theApp.m_strOpenBianhao.isEmpty());
    }

    void closeAsksTheScreenInThatFrame()
    {
        // Two purchase receipts: only the one being closed is asked.
        frame->action(cmd::OnOpenDanJin)->trigger();
        // lastView() has to be read straight after each opening, before the next one replaces it.
        auto* first = qobject_cast<FakeScreen*>(ScreenRegistry::lastView());
        QMdiSubWindow* firstFrame = frame->mdiArea()->activeSubWindow();
        frame->action(cmd::OnOpenDanJin)->trigger();
        auto* second = qobject_cast<FakeScreen*>(ScreenRegistry::lastView());
        second->unsaved = true;
        // The second receipt is active and unsaved at this moment. If the check went to the active
        // screen in place of the frame's own, this close would be refused and the counters would
        // be the other way round.
        QVERIFY(firstFrame->close());
        QCOMPARE(first->asked, 1);
        QCOMPARE(second->asked, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first receipt is destroyed by now, so the search by type can find only the second.
        QCOMPARE(frame->openScreen<FakeScreen>(), second);
    }

    void deleteKeyReachesTheActiveScreen()
    {
        frame->action(cmd::OnOpenDanJin)->trigger();
        auto* screen = qobject_cast<FakeScreen*>(ScreenRegistry::lastView());
        // The key is sent to the main window, so the count shows that the window passes it on to
        // the screen in front.
        pressKeys(QStringLiteral("Del"));
        QCOMPARE(screen->deletes, 1);
    }

    void changeOperator()
    {
        frame->action(cmd::OnOpenShangpin)->trigger();
        // With a screen open the command stops at its message, and the sign-in is not even
        // started.
        frame->action(cmd::OnChangeOperator)->trigger();
        QCOMPARE(prompts->messages, QStringList{commands::kCloseScreens});
        QCOMPARE(signIns, 0);

        closeAllScreens();
        // Clears the message of the first attempt, so that the empty list below speaks for the
        // second alone.
        prompts->clear();
        pressKeys(QStringLiteral("Ctrl+O"));
        QCOMPARE(signIns, 1);
        QVERIFY(prompts->messages.isEmpty());
        QCOMPARE(frame->paneText(ID_INDICATOR_EMPLOYEE), QStringLiteral("员工编号:E09"));
    }

    void navigationPictureOpensItsScreen()
    {
        CDaohangView* page = frame->navigationPage();
        frame->mdiArea()->setActiveSubWindow(frame->navigationFrame());
        // The picture is found by its command, since its place in the list is no fixed number.
        int products = -1;
        for (int i = 0; i < CDaohangView::pictures().size(); ++i)
            if (CDaohangView::pictures().at(i).command == QLatin1String(cmd::OnOpenShangpin))
                products = i;
        const QRect r = page->pictureRect(products);
        // The corner point lies within QRect's bounds, so this click shows that the border does
        // not count as part of the picture.
        QTest::mouseClick(page, Qt::LeftButton, {}, r.topLeft());  // on the border: nothing
        QCOMPARE(screens(), 0);
        QTest::mouseClick(page, Qt::LeftButton, {}, r.center());
        QCOMPARE(screens(), 1);
        QCOMPARE(activeTitle(), QStringLiteral("商品信息"));
    }

    // A command whose screen is not built yet is off on every way in: its
    // menu item, its toolbar button, its key and its navigation picture.
    void commandWithoutAScreenIsOffEverywhere_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keys");
        // The toolbar's commands still without a screen, and one command of
        // the menus with a key.
        for (const QString& id : commands::toolbar())
            if (const commands::Command* c = commands::find(id); c && !c->shell && !ScreenRegistry::isRegistered(id))
                QTest::newRow(qPrintable(c->caption)) << id << c->keys.value(0);
        // One command of the menus, one with a key while any has none.
        const commands::Command* menuOnly = nullptr;
        const commands::Command* keyed = nullptr;
        for (const commands::Command& c : commands::all())
            if (!c.menu.isEmpty() && !c.shell && !ScreenRegistry::isRegistered(QString::fromLatin1(c.id))) {
                // The first command with a key is kept in one pointer and the first of the
                // remaining ones in the other. The second may have a key too, but it is used only
                // when no keyed command was found, and then it has none.
                if (!c.keys.isEmpty() && !keyed)
                    keyed = &c;
                else if (!menuOnly)
                    menuOnly = &c;
            }
        // One of the three branches adds a row in any case, so the test function has data to
        // fetch. The last branch gives an empty command, on which the test skips itself.
        if (keyed)
            QTest::newRow(qPrintable(keyed->caption + " " + keyed->keys.first())) << QString::fromLatin1(keyed->id)
                                                                                 << keyed->keys.first();
        else if (menuOnly)
            QTest::newRow(qPrintable(menuOnly->caption)) << QString::fromLatin1(menuOnly->id) << QString();
        else
            QTest::newRow("every command has its screen") << QString() << QString();
    }
    void commandWithoutAScreenIsOffEverywhere()
    {
        QFETCH(QString, command);
        QFETCH(QString, keys);
        if (command.isEmpty())
            QSKIP("every command has its screen");
        // With an administrator the missing screen is the only reason left for the command to be
        // off, not a missing right.
        signIn(level::kAdmin, QStringLiteral("E01"));
        QVERIFY(!ScreenRegistry::isRegistered(command));
        frame->refreshCommandStates(true);
        QAction* a = frame->action(command);
        QVERIFY(a && !a->isEnabled());
        bool inMenu = false, onToolbar = false;
        for (QMenu* m : frame->findChildren<QMenu*>())
            inMenu = inMenu || m->actions().contains(a);
        QVERIFY(inMenu);
        // widgetForAction() gives null for a bar that does not hold the action, so only bars with
        // a button for it are checked.
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(a)) {
                onToolbar = true;
                QVERIFY(!button->isEnabled());
            }
        // Holds in both directions: a command in the toolbar list must have a button, and one
        // outside it must have none.
        QCOMPARE(onToolbar, commands::toolbar().contains(command));
        // The effect of the key is checked at the end, together with that of the picture: no
        // screen and no message.
        if (!keys.isEmpty())
            pressKeys(keys);

        CDaohangView* page = frame->navigationPage();
        frame->mdiArea()->setActiveSubWindow(frame->navigationFrame());
        for (int i = 0; i < CDaohangView::pictures().size(); ++i) {
            if (CDaohangView::pictures().at(i).command != command)
                continue;
            QVERIFY(!CDaohangView::pictureEnabled(i));
            // A picture can be pointed at only while its group is shown, so the group is switched
            // before the mouse moves.
            page->showGroup(CDaohangView::pictures().at(i).group);
            QTest::mouseMove(page, page->pictureRect(i).center());
            QCOMPARE(page->hovered(), -1);
            QTest::mouseClick(page, Qt::LeftButton, {}, page->pictureRect(i).center());
        }
        QCOMPARE(screens(), 0);
        QCOMPARE(prompts->messages, QStringList());
        // Back to the first group, which other tests take as the state of the page.
        page->showGroup(1);
    }

    // The toolbar shows the buttons the user left ticked, kept in the
    // settings file for the next start; the menu keeps every command.
    void toolbarCustomisationIsKept()
    {
        // Each command's action carries its id as object name, so this gives the ids in the order
        // of the bar; separators have no name and drop out.
        auto shown = [this] {
            QStringList ids;
            for (QAction* a : frame->toolBar()->actions())
                if (!a->objectName().isEmpty())
                    ids << a->objectName();
            return ids;
        };
        QVERIFY(shown().contains(QStringLiteral("customizeToolbar")));
        QStringList captions;
        // The captions are built in step with the toolbar list, because the dialog takes the two
        // lists side by side, entry by entry.
        for (const QString& id : commands::toolbar())
            captions << commands::find(id)->caption;
        CToolbarCustomizeDlg dlg(commands::toolbar(), captions, frame);
        QCOMPARE(dlg.list()->count(), commands::toolbar().size());
        // Rows 0 and 9 follow the order of the toolbar list; a change of that order means changing
        // these numbers and the expected ids.
        dlg.list()->item(0)->setCheckState(Qt::Unchecked);  // 商品信息
        dlg.list()->item(9)->setCheckState(Qt::Unchecked);  // 在线帮助
        // Two steps: the ids are stored first, then the bar is filled again from what was stored.
        toolbarbuttons::setHidden(dlg.hiddenIds());
        frame->fillToolBar();
        QVERIFY(!shown().contains(cmd::OnOpenShangpin));
        QVERIFY(!shown().contains(cmd::OnOnlineHelp));
        QVERIFY(shown().contains(cmd::OnOpenDanLiushui));
        QVERIFY(frame->action(cmd::OnOpenShangpin)->isEnabled());  // still in the menu
        // A separate settings object reads the value from the file, so the test sees what the next
        // start would find.
        QSettings file(theApp.m_settings.fileName, QSettings::IniFormat);
        QCOMPARE(file.value("toolbar/hidden").toStringList(), (QStringList{cmd::OnOpenShangpin, cmd::OnOnlineHelp}));

        CToolbarCustomizeDlg again(commands::toolbar(), captions, frame);
        QCOMPARE(again.list()->item(0)->checkState(), Qt::Unchecked);
        // Besides testing the reset, this puts every button back; the journal test clicks one of
        // them later.
        again.OnReset();
        toolbarbuttons::setHidden(again.hiddenIds());
        frame->fillToolBar();
        QVERIFY(shown().contains(cmd::OnOpenShangpin));
    }

    // The journal lists every kind whatever opened before it: a sales order
    // screen's opener hands that screen its kind, which must not reach the
    // journal opened next from the toolbar or by its key; nor must a kind a
    // screen left behind without taking it.
    void journalListsEveryKindAfterAnOrder_data()
    {
        QTest::addColumn<bool>("order");  // else a kind left behind
        QTest::addColumn<bool>("byKey");
        QTest::newRow("after an order, toolbar") << true << false;
        QTest::newRow("after an order, Ctrl+Alt+L") << true << true;
        QTest::newRow("a kind left behind, toolbar") << false << false;
    }
    void journalListsEveryKindAfterAnOrder()
    {
        QFETCH(bool, order);
        QFETCH(bool, byKey);
        signIn(level::kAdmin, QStringLiteral("E01"));
        CAdoConn conn;
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.liushui WHERE userid=:userid")));
        // One entry of each kind: a journal narrowed to either kind would lack the other.
        for (const char* kind : {"销售单", "进货单"})
            QVERIFY(conn.Insert("dian.liushui", {{"userid", 1}, {"bianhao", QString::fromUtf8(kind) + "-1"}, {"dwid", 0},
                                                 {"lei", QString::fromUtf8(kind)}, {"ygid1", 0}, {"ygid2", 0}, {"ygid3", 0},
                                                 {"jine", 1}, {"jine2", 1}, {"hong", 0}, {"beizhu", ""}},
                                "lsid") > 0);
        if (order) {
            frame->action(cmd::OnOpenDanxsding)->trigger();
            QTRY_VERIFY(frame->findChild<CDanxsdingView*>());
        } else {
            theApp.m_strFindDocKind = QStringLiteral("销售订单");
        }

        bool asked = false;
        // Arranged before the journal is opened, because the period dialog appears during the
        // opening and needs this handler to dismiss it.
        uitest::whenActive<CXzsjdDlg>(this, [&asked](CXzsjdDlg* d) {
            asked = true;
            d->reject();  // every period
        });
        if (byKey) {
            pressKeys(QStringLiteral("Ctrl+Alt+L"));
        } else {
            // Clicks the real toolbar button and not the action, so the way a user takes is the
            // one tested.
            auto* button = frame->toolBar()->widgetForAction(frame->action(cmd::OnOpenDanLiushui));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        CDanLiushuiView* journal = nullptr;
        // The assignment is repeated until the search finds a journal, so the pointer is valid
        // once this line has passed.
        QTRY_VERIFY((journal = frame->findChild<CDanLiushuiView*>()));
        QTRY_VERIFY(asked);
        QCOMPARE(activeTitle(), QStringLiteral("单据流水"));
        QCOMPARE(journal->m_strKind, QString());
        // The rows of the grid are read only after the count has finished.
        journal->frame()->waitForCount();
        QStringList kinds;
        const QAbstractItemModel* m = journal->frame()->grid()->model();
        // Finds the column by its header, so the test does not depend on the order of the columns.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("单据类别"))
                for (int r = 0; r < m->rowCount(); ++r)
                    kinds << m->index(r, c).data().toString();
        QVERIFY2(kinds.contains(QStringLiteral("销售单")) && kinds.contains(QStringLiteral("进货单")), qPrintable(kinds.join('|')));
        // The shared kind must be empty afterwards, or it would narrow the next journal.
        QCOMPARE(theApp.m_strFindDocKind, QString());
    }

    // The windows manager lists every open screen, activates the chosen one
    // and closes the chosen ones through their own checks.
    void windowsManagerActivatesAndCloses()
    {
        signIn(level::kAdmin, QStringLiteral("E01"));
        frame->action(cmd::OnOpenShangpin)->trigger();
        frame->action(cmd::OnOpenKehu)->trigger();
        CWindowsManagerDlg dlg(frame->tabGroups(), frame);
        QStringList titles;
        for (int i = 0; i < dlg.list()->count(); ++i)
            titles << dlg.list()->item(i)->text();
        QCOMPARE(titles, (QStringList{"系统导航", "商品信息", "客户信息"}));
        // The dialog starts on the screen that was active when it was made, here the one opened
        // last.
        QCOMPARE(dlg.list()->currentItem()->text(), QStringLiteral("客户信息"));
        dlg.list()->setCurrentRow(1);
        dlg.OnActivate();
        QCOMPARE(activeTitle(), QStringLiteral("商品信息"));

        CWindowsManagerDlg closing(frame->tabGroups(), frame);
        // The dialog starts with a current row, here the products just activated; without clearing
        // the selection that screen could be closed too.
        closing.list()->clearSelection();
        closing.list()->item(0)->setSelected(true);  // the navigation page refuses
        closing.list()->item(2)->setSelected(true);
        closing.OnCloseWindows();
        QCOMPARE(prompts->messages, QStringList{CChildFrame::kCannotCloseNavigation});
        // Three rows less the one that closed: the refusal of the navigation page does not stop
        // the customers from closing, and its own row stays.
        QCOMPARE(closing.list()->count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(screens(), 1);
    }

    // The tab menu: 保存 off, 关闭, and the tab-group commands that apply
    // to the tab; a new group takes the tab, moving it back drops the group.
    void tabMenuAndTabGroups()
    {
        signIn(level::kAdmin, QStringLiteral("E01"));
        CTabGroups* groups = frame->tabGroups();
        frame->action(cmd::OnOpenShangpin)->trigger();
        frame->action(cmd::OnOpenKehu)->trigger();
        QMdiSubWindow* customers = frame->mdiArea()->activeSubWindow();
        // Lists the menu as text, marking disabled items with "(off)" and leaving separators out,
        // so that one comparison covers content, order and state. The menu is made for the call
        // and deleted with it.
        auto captions = [&](QMdiSubWindow* w) {
            std::unique_ptr<QMenu> menu(groups->tabMenu(w, frame));
            QStringList out;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    out << a->text() + (a->isEnabled() ? "" : " (off)");
            return out;
        };
        // With a single group both new-group commands are offered and neither move command is, as
        // there is no other group to move to.
        QCOMPARE(captions(customers), (QStringList{"&Save (off)", "&Close", CTabGroups::kNewHorizontal, CTabGroups::kNewVertical,
                                                   windowsmanager::kMenuText}));
        groups->run(CTabGroups::NewVerticalGroup, customers);
        QCOMPARE(groups->groups().size(), 2);
        QCOMPARE(groups->orientation(), Qt::Horizontal);  // side by side
        QCOMPARE(groups->groupOf(customers), groups->groups().at(1));
        QCOMPARE(frame->mdiArea(), groups->groups().at(1));
        QCOMPARE(activeTitle(), QStringLiteral("客户信息"));
        // The customers are alone in the second group: no new group is offered, and the only move
        // is back.
        QCOMPARE(captions(customers), (QStringList{"&Save (off)", "&Close", CTabGroups::kMovePrevious, windowsmanager::kMenuText}));
        QMdiSubWindow* products = groups->groups().at(0)->subWindowList().last();
        QCOMPARE(products->windowTitle(), QStringLiteral("商品信息"));
        // The products share the first group with the navigation page, so a split is still
        // offered, but only in the direction already in use, and the move goes forward.
        QCOMPARE(captions(products),
                 (QStringList{"&Save (off)", "&Close", CTabGroups::kNewVertical, CTabGroups::kMoveNext, windowsmanager::kMenuText}));
        // Navigation page, products and customers, counted over both groups.
        QCOMPARE(frame->allScreens().size(), 3);

        // Takes the only tab out of the second group, which then disappears; the customers are
        // again counted by screens(), giving 2.
        groups->run(CTabGroups::MoveToPreviousGroup, customers);
        QCOMPARE(groups->groups().size(), 1);
        QCOMPARE(groups->groupOf(customers), groups->groups().at(0));
        QCOMPARE(screens(), 2);
    }

    void navigationTabsAndHover()
    {
        CDaohangView* page = frame->navigationPage();
        // Tabs are counted from 0 and groups from 1, so tab 2 shows group 3 and tab 0 at the end
        // shows group 1 again.
        QTest::mouseClick(page, Qt::LeftButton, {}, page->tabRect(2).center());
        QCOMPARE(page->group(), 3);
        // A point outside the pictures, so that the hover starts from none.
        QTest::mouseMove(page, QPoint(1, 1));
        QCOMPARE(page->hovered(), -1);
        for (int i = 0; i < CDaohangView::pictures().size(); ++i)
            if (CDaohangView::pictures().at(i).group == 3) {
                QTest::mouseMove(page, page->pictureRect(i).center());
                // A picture whose command is off must not light up, so -1 is expected for it and
                // its own index for the others.
                QTRY_COMPARE(page->hovered(), CDaohangView::pictureEnabled(i) ? i : -1);
            }
        QTest::mouseClick(page, Qt::LeftButton, {}, page->tabRect(0).center());
        QCOMPARE(page->group(), 1);
    }

    void navigationKeepsPercentPlaces()
    {
        CDaohangView* page = frame->navigationPage();
        const QSize before = page->size();
        // At 1000 by 700 one percent is 10 by 7 pixels, which keeps the expected places whole
        // numbers: picture 0 at 65 and 27 percent is (650, 189), tab 5 at 5 and 63 percent is (50,
        // 441).
        page->resize(1000, 700);
        QCOMPARE(page->pictureRect(0).topLeft(), QPoint(10 * 65, 7 * 27));
        QCOMPARE(page->tabRect(5).topLeft(), QPoint(10 * 5, 7 * 63));
        // The page is shared by the tests, so it gets its old size back.
        page->resize(before);
    }

    void closingMenuFollowsTheBooks()
    {
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.kaizhang")));
        // Gives the command an empty dialog, so that whether it is enabled depends on the books
        // alone.
        ScreenRegistry::registerDialog(cmd::OnOpenZhazhang, [](QWidget*) {});
        frame->refreshCommandStates(true);
        QVERIFY(!frame->action(cmd::OnOpenZhazhang)->isEnabled());
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO dian.kaizhang (userid, kai) VALUES (1, '开')")));
        // The new row is not noticed by itself; the states have to be read again after the change.
        frame->refreshCommandStates(true);
        QVERIFY(frame->action(cmd::OnOpenZhazhang)->isEnabled());
        ScreenRegistry::unregister(cmd::OnOpenZhazhang);
        // The books are still open here, and no refresh is called: removing the registration alone
        // turns the command off at once.
        QVERIFY(!frame->action(cmd::OnOpenZhazhang)->isEnabled());
    }

    void exitAnsweredNoKeepsEverything()
    {
        frame->action(cmd::OnOpenShangpin)->trigger();
        // The answer is set before the command runs, because the question is asked and answered
        // within trigger().
        prompts->answerNo();
        frame->action(cmd::OnExitSystem)->trigger();
        QCOMPARE(prompts->questions, QStringList{session::kExitQuestion});
        QVERIFY(frame->isVisible());
        QCOMPARE(screens(), 1);
    }

    void exitStopsAtUnsavedScreen()
    {
        frame->action(cmd::OnOpenDanJin)->trigger();
        auto* screen = qobject_cast<FakeScreen*>(ScreenRegistry::lastView());
        screen->unsaved = true;
        // The yes settles only the exit question; the unsaved screen is asked after it and can
        // still stop the exit.
        prompts->answerYes();
        pressKeys(QStringLiteral("Alt+X"));
        QCOMPARE(prompts->questions, QStringList{session::kExitQuestion});
        QCOMPARE(screen->asked, 1);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->navigationFrame()->isVisible());
        // After the refusal the window must not count itself as closing any longer; it goes on in
        // normal use.
        QVERIFY(!frame->closing());
    }
};

// The moc include that follows is needed because classes with Q_OBJECT are defined in this source
// file and not in a header.
MIRL_TEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
