/*
 * Builds the main window from the command table and runs it until the program closes. One QAction
 * per menu command is shared by menu, toolbar and tray, so a change of its enabled state shows in
 * all of them, and triggering it opens the command's id through ScreenRegistry. Screens live as
 * child frames in the tab groups, and the status panes are written by id. Closing runs in a fixed
 * order: the question, the screens, the session log, then the window itself; a refusal in the
 * first two leaves the window open.
 */
#include "app/ui/MainFrame.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/SessionCommands.h"
#include "app/Startup.h"
#include "app/ui/AppLook.h"
#include "app/ui/GridTabKey.h"
#include "app/ui/GridTips.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/DaohangView.h"
#include "app/ui/NavArt.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TabGroups.h"
#include "app/ui/ToolbarCustomize.h"
#include "app/ui/WindowsManagerDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "data/ServerTime.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QToolBar>

namespace {
// The QPointer turns null by itself when the window is destroyed, so instance() never hands out a
// dead frame.
QPointer<CMainFrame>& current()
{
    static QPointer<CMainFrame> frame;
    return frame;
}

// Compared with a menu's title, so it must equal the menu caption in the command table; kTrayMenu
// is looked up by caption in the same way.
const QString kClosingMenu = QStringLiteral("期末结账");
const QString kTrayMenu = QStringLiteral("期初建账");
const QString kSupportLine = QStringLiteral("技术支持: 帮助 › 在线帮助 (F1)");

// Toolbar glyphs, in the order of the toolbar.
navart::Glyph toolGlyph(const QString& id)
{
    using G = navart::Glyph;
    static const QHash<QString, G> g = {
        {cmd::OnOpenShangpin, G::Product},      {cmd::OnOpenDanLiushui, G::Journal}, {cmd::OnOpenKucun, G::Stock},
        {cmd::OnOpenSpxs, G::SalesStatus},      {cmd::OnOpenKehu, G::Customer},      {cmd::OnOpenHyxinxi, G::Member},
        {cmd::OnChangeOperator, G::Operator},   {cmd::OnOpenMima, G::Password},      {cmd::OnOpenServiceCenter, G::UserCenter},
        {cmd::OnOnlineHelp, G::Help},           {cmd::OnExitSystem, G::Exit},
    };
    // A command without an entry gets the Journal glyph, so a new toolbar button still has a
    // picture.
    return g.value(id, G::Journal);
}
}

CMainFrame* CMainFrame::instance() { return current(); }

// The order of the build steps matters: mdiArea() needs m_groups, the toolbar and the tray look up
// what buildMenus() stored, and the date and time need the panes of buildStatusBar().
CMainFrame::CMainFrame()
{
    // Set first, so that instance() already answers while the rest of the constructor creates its
    // views.
    current() = this;
    // An accepted close also deletes the frame; showMainFrame() then finds no instance and makes a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    setWindowIcon(navart::appIcon());
    applook::apply(applook::stored());
    letTabLeaveGrids();
    showGridTips();

    m_groups = new CTabGroups(this);
    connect(m_groups, &CTabGroups::windowsManagerRequested, this, &CMainFrame::OnWindowManager);
    setCentralWidget(m_groups);

    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildTray();

    // Delete and F12 act on the active screen; an edit box that has the
    // focus keeps its own Delete key.
    auto* del = new QAction(this);
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    // The key does nothing when no screen is active or when the active view is not a CScreenView.
    connect(del, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = mdiArea()->activeSubWindow())
            if (auto* screen = dynamic_cast<CScreenView*>(w->widget()))
                screen->deleteKey();
    });
    // The action is in no menu, so it must be added to the window for its shortcut to work.
    addAction(del);
    auto* exp = new QAction(this);
    exp->setShortcut(QKeySequence(Qt::Key_F12));
    connect(exp, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = mdiArea()->activeSubWindow())
            if (auto* screen = dynamic_cast<CScreenView*>(w->widget()))
                screen->exportKey();
    });
    addAction(exp);
    // Ctrl+F4 closes the screen in front, through its frame's own checks.
    auto* closeScreen = new QAction(this);
    closeScreen->setObjectName(QStringLiteral("closeScreen"));
    closeScreen->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    connect(closeScreen, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = mdiArea()->activeSubWindow())
            w->close();
    });
    addAction(closeScreen);

    m_navigation = CChildFrame::navigation(new CDaohangView);
    mdiArea()->addSubWindow(m_navigation);
    m_navigation->showMaximized();

    showServerDate();
    connect(&m_clock, &QTimer::timeout, this, &CMainFrame::tick);
    m_clock.start(1000);
    tick();
    // Passing true asks for the closing command as well, so that it has a proper state before its
    // menu first opens.
    refreshCommandStates(true);
}

CMainFrame::~CMainFrame()
{
    if (m_tray)
        m_tray->hide();
    // Clears the pointer only if it still names this window, so that a newer frame stays
    // registered.
    if (current() == this)
        current() = nullptr;
}

CDaohangView* CMainFrame::navigationPage() const
{
    return m_navigation ? qobject_cast<CDaohangView*>(m_navigation->view()) : nullptr;
}

// The new frame joins the tab group used last. It is activated through m_groups after it is shown,
// since showing alone does not settle which group and frame are current.
CChildFrame* CMainFrame::addScreen(QWidget* view)
{
    auto* child = new CChildFrame(view);
    QMdiArea* group = mdiArea();
    group->addSubWindow(child);
    child->showMaximized();
    m_groups->activate(child);
    return child;
}

void CMainFrame::buildMenus()
{
    for (const commands::Command& c : commands::all()) {
        if (c.menu.isEmpty())
            continue;
        QMenu* top = m_menus.value(c.menu);
        if (!top) {
            top = menuBar()->addMenu(c.menu);
            m_menus.insert(c.menu, top);
            // States are refreshed each time a menu opens; only the closing menu pays for the
            // database question.
            connect(top, &QMenu::aboutToShow, this, [this, top] { refreshCommandStates(top->title() == kClosingMenu); });
        }
        QMenu* into = top;
        if (!c.submenu.isEmpty()) {
            // Submenus share the hash with the top menus under "menu/submenu", so equal submenu
            // names under two menus stay apart.
            const QString key = c.menu + QLatin1Char('/') + c.submenu;
            into = m_menus.value(key);
            if (!into) {
                into = top->addMenu(c.submenu);
                m_menus.insert(key, into);
            }
        }
        if (c.separatorBefore)
            into->addSeparator();
        const QString id = QString::fromLatin1(c.id);
        // The menu shows the first key from the action itself, so that the
        // key shown is always one that runs the command.
        auto* a = new QAction(c.caption, this);
        a->setObjectName(id);
        QList<QKeySequence> keys;
        for (const QString& k : c.keys)
            keys << QKeySequence(k, QKeySequence::PortableText);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, [id] { ScreenRegistry::open(id); });
        into->addAction(a);
        addAction(a);  // the keys work while the menu is closed
        m_actions.insert(id, a);
    }
}

void CMainFrame::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    m_toolBar->setIconSize(QSize(40, 40));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(true);
    const QColor tile(0x2b, 0x6c, 0xb0);
    for (const QString& id : commands::toolbar()) {
        if (QAction* a = m_actions.value(id)) {
            a->setIcon(navart::icon(toolGlyph(id), id == QLatin1String(cmd::OnExitSystem) ? QColor(0xb0, 0x3a, 0x2e) : tile));
            a->setIconText(commands::find(id)->caption);
        }
    }
    // The customise button: its arrow shows or hides one button at once, the
    // button opens the list.
    m_customize = new QAction(toolbarbuttons::kCustomize, this);
    m_customize->setObjectName(QStringLiteral("customizeToolbar"));
    m_customize->setMenu(new QMenu(this));
    // The list is rebuilt at each opening, so its check marks follow changes made meanwhile in the
    // dialog.
    connect(m_customize->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_customize->menu();
        menu->clear();
        const QStringList hidden = toolbarbuttons::hidden();
        for (const QString& id : commands::toolbar()) {
            QAction* toggle = menu->addAction(commands::find(id)->caption);
            toggle->setCheckable(true);
            // Set before the toggled signal is connected; otherwise filling the menu would itself
            // rewrite the hidden list.
            toggle->setChecked(!hidden.contains(id));
            connect(toggle, &QAction::toggled, this, [this, id](bool shown) {
                // Reads the list afresh and removes the id before adding it, so an id is never in
                // it twice: with A hidden, hiding B gives A, B, and showing A again leaves B.
                QStringList h = toolbarbuttons::hidden();
                h.removeAll(id);
                if (!shown)
                    h << id;
                toolbarbuttons::setHidden(h);
                fillToolBar();
            });
        }
        menu->addSeparator();
        connect(menu->addAction(toolbarbuttons::kCustomize), &QAction::triggered, this, &CMainFrame::OnCustomizeToolbar);
    });
    connect(m_customize, &QAction::triggered, this, &CMainFrame::OnCustomizeToolbar);
    fillToolBar();
}

// Needs m_actions and m_customize, so buildToolBar() calls it last. The customise button is added
// whatever is hidden, so hidden buttons can always be brought back.
void CMainFrame::fillToolBar()
{
    // The buttons are the menu's own actions: only the toolbar loses them.
    m_toolBar->clear();
    const QStringList hidden = toolbarbuttons::hidden();
    for (const QString& id : commands::toolbar())
        if (QAction* a = m_actions.value(id); a && !hidden.contains(id))
            m_toolBar->addAction(a);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_customize);
}

void CMainFrame::OnCustomizeToolbar()
{
    // Captions run parallel to commands::toolbar(): the entry at an index names the id at the same
    // index.
    QStringList captions;
    for (const QString& id : commands::toolbar())
        captions << commands::find(id)->caption;
    CToolbarCustomizeDlg dlg(commands::toolbar(), captions, this);
    if (dlg.exec() == QDialog::Accepted)
        fillToolBar();
}

void CMainFrame::OnWindowManager()
{
    CWindowsManagerDlg dlg(m_groups, this);
    dlg.exec();
}

QMdiArea* CMainFrame::mdiArea() const { return m_groups->current(); }

QList<QMdiSubWindow*> CMainFrame::allScreens() const { return m_groups->frames(); }

void CMainFrame::buildStatusBar()
{
    // The placeholder texts reserve room: each pane starts at least as wide as its padded text
    // plus 8 pixels.
    const QList<QPair<int, QString>> panes = {
        {ID_INDICATOR_DATE, QString(29, QLatin1Char(' '))},
        {ID_INDICATOR_TIME, QStringLiteral("00：00：00")},
        {ID_INDICATOR_USER, QStringLiteral("用户:") + QString(13, QLatin1Char(' '))},
        {ID_INDICATOR_EMPLOYEE, QStringLiteral("员工编号:") + QString(22, QLatin1Char(' '))},
        {ID_INDICATOR_STORE, QString(22, QLatin1Char(' ')) + QStringLiteral("门店:")},
        {ID_INDICATOR_SERVICE, kSupportLine},
    };
    for (const auto& [id, text] : panes) {
        auto* label = new QLabel(text, this);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        statusBar()->addWidget(label);
        m_panes.insert(id, label);
    }
}

// Runs after buildMenus(), whose opening menu it reuses. Without a system tray m_tray stays null,
// which changeEvent() and the destructor test for.
void CMainFrame::buildTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(navart::appIcon(), this);
    m_tray->setToolTip(kTitle);
    if (QMenu* opening = m_menus.value(kTrayMenu)) {
        auto* popup = new QMenu(this);
        popup->addActions(opening->actions());
        if (!popup->actions().isEmpty())
            popup->setDefaultAction(popup->actions().first());
        m_tray->setContextMenu(popup);
    }
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why != QSystemTrayIcon::DoubleClick)
            return;
        // The window was minimised before it was hidden, so the minimised bit must go first or
        // show() would bring it back minimised.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });
    m_tray->show();
}

void CMainFrame::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // With a tray, minimising hides the window into it; without one the
    // window minimises as usual, so that it can always be found again.
    if (e->type() == QEvent::WindowStateChange && m_tray && isMinimized())
        QTimer::singleShot(0, this, &QWidget::hide);
}

// Read once, when the window is built; an invalid server time leaves the pane blank. The time pane
// runs on the local clock instead.
void CMainFrame::showServerDate()
{
    CAdoConn conn;
    const QDateTime now = servertime::now(conn);
    if (now.isValid())
        setPaneText(ID_INDICATOR_DATE, now.date().toString(QStringLiteral("yyyy年MM月dd日")));
}

void CMainFrame::tick() { setPaneText(ID_INDICATOR_TIME, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

// A pane's minimum width only grows, so the bar does not jump: a text 100 pixels wide sets 108,
// and a later one of 60 keeps 108. An unknown pane id is ignored.
void CMainFrame::setPaneText(int pane, const QString& text)
{
    if (QLabel* label = m_panes.value(pane)) {
        label->setText(text);
        label->setMinimumWidth(qMax(label->minimumWidth(), label->fontMetrics().horizontalAdvance(text) + 8));
    }
}

QString CMainFrame::paneText(int pane) const
{
    const QLabel* label = m_panes.value(pane);
    return label ? label->text() : QString();
}

// An empty value leaves its pane as it was, so a later call does not blank an earlier name.
void CMainFrame::showSession()
{
    if (const QString user = Startup::accountUserName(); !user.isEmpty())
        setPaneText(ID_INDICATOR_USER, QStringLiteral("用户:") + user);
    if (!theApp.m_strYgBianhao.isEmpty())
        setPaneText(ID_INDICATOR_EMPLOYEE, QStringLiteral("员工编号:") + theApp.m_strYgBianhao);
    if (!theApp.m_strDianMing.isEmpty())
        setPaneText(ID_INDICATOR_STORE, QStringLiteral("门店:") + theApp.m_strDianMing);
}

void CMainFrame::refreshCommandStates(bool withClosing)
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        // The closing asks the database, so only when its menu opens; a
        // closing that is no longer registered is switched off at once.
        if (it.key() == QLatin1String(cmd::OnOpenZhazhang) && !withClosing && ScreenRegistry::isRegistered(it.key()))
            continue;
        it.value()->setEnabled(ScreenRegistry::isAvailable(it.key()));
    }
    if (CDaohangView* page = navigationPage())
        page->update();  // its pictures follow the commands
}

// Works on a copy of the list, because closing frames changes the groups. Each screen is brought
// to the front before it is closed, so that the user sees which one is asking. The first refusal
// stops the loop; screens closed before it stay closed.
bool CMainFrame::closeScreens()
{
    const QList<QMdiSubWindow*> windows = allScreens();
    for (QMdiSubWindow* w : windows) {
        if (w == m_navigation)
            continue;
        m_groups->activate(w);
        if (!w->close())
            return false;  // the screen kept its unsaved entries
    }
    return true;
}

void CMainFrame::saveSessionLog()
{
    CDengdaiDlg wait(this);
    wait.setText(session::kSaving);
    if (theApp.m_writeSessionLog)
        theApp.m_writeSessionLog();
    wait.setText(m_exitingText.isEmpty() ? session::kExiting : m_exitingText);
}

void CMainFrame::exitSystem()
{
    // Set before close(), because closeEvent() runs inside that call and saveSessionLog() reads
    // the text there. After a refusal it is cleared, so that a later ordinary close shows the
    // usual line.
    m_exitingText = session::kExitingSystem;
    if (!close())
        m_exitingText.clear();
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // Once the close has gone through, a further close event passes without asking or logging
    // again.
    if (m_closing) {
        QMainWindow::closeEvent(e);
        return;
    }
    // Answering no short-circuits the test, so no screen is closed then.
    if (!prompt::yes(session::kExitQuestion) || !closeScreens()) {
        e->ignore();
        return;
    }
    saveSessionLog();
    m_clock.stop();
    applook::forget();
    m_closing = true;
    // closeScreens() skips the navigation frame; it is told only here, when nothing can refuse the
    // close any more.
    m_navigation->allowFinalClose();
    QMainWindow::closeEvent(e);
}

CMainFrame* showMainFrame()
{
    // Screens are registered once per run and before the first frame is made, as its constructor
    // asks the registry which commands are available. With a frame already open, a call only
    // rewrites the session panes and brings the window forward.
    static bool registered = false;
    if (!registered) {
        registerScreens();
        registered = true;
    }
    CMainFrame* frame = CMainFrame::instance();
    if (!frame)
        frame = new CMainFrame;
    frame->showSession();
    frame->showMaximized();
    // The keyboard goes to the main window from the start, also where no
    // window manager hands it the focus.
    frame->raise();
    frame->activateWindow();
    return frame;
}
