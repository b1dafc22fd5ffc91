#pragma once
// The program's one top-level window: the menu of the command table, the
// toolbar, six status panes, the navigation page and every screen as a
// maximised tab, and a tray icon where the desktop has a tray.
//
// Start-up shows it after the sign-in with showMainFrame(); screens reach it
// with CMainFrame::instance().
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolBar;
class CChildFrame;
class CTabGroups;
class CDaohangView;

// Status panes, addressed by id, never by position.
enum StatusPane {
    ID_INDICATOR_TIME = 61447,
    ID_INDICATOR_DATE = 61448,
    ID_INDICATOR_USER = 61449,
    ID_INDICATOR_EMPLOYEE = 61450,
    ID_INDICATOR_STORE = 61451,
    ID_INDICATOR_SERVICE = 61452,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Tavrin云店");

    CMainFrame();
    ~CMainFrame() override;

    static CMainFrame* instance();

    // Opens `view` in a new child frame, maximised and active, the keyboard
    // in it: also when a dialog of the view (a document's banner) had the
    // keyboard while the view was being built.
    CChildFrame* addScreen(QWidget* view);
    CChildFrame* navigationFrame() const { return m_navigation; }
    CDaohangView* navigationPage() const;
    // The tab group of the screen used last (the only one until the user
    // makes more); new screens open there.
    QMdiArea* mdiArea() const;
    CTabGroups* tabGroups() const { return m_groups; }

    // The open screen of class T that was active last, or nullptr when none
    // is open (a screen that has closed is never returned).
    template <class T>
    T* openScreen() const
    {
        const QList<QMdiSubWindow*> list = mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (T* view = qobject_cast<T*>((*it)->widget()))
                return view;
        for (QMdiSubWindow* w : allScreens())
            if (T* view = qobject_cast<T*>(w->widget()))
                return view;
        return nullptr;
    }
    // Every frame of every tab group, the navigation page's too.
    QList<QMdiSubWindow*> allScreens() const;

    // The toolbar's buttons as the user chose them (Customize...).
    QToolBar* toolBar() const { return m_toolBar; }
    void fillToolBar();
    void OnCustomizeToolbar();
    // The windows manager: every open screen, to activate or close.
    void OnWindowManager();

    QAction* action(const QString& commandId) const { return m_actions.value(commandId); }
    QMenu* menu(const QString& caption) const { return m_menus.value(caption); }

    void setPaneText(int pane, const QString& text);
    QString paneText(int pane) const;
    // Writes the signed-in account, employee and store into their panes.
    void showSession();

    // Enables the commands that can run now: registered, and for the
    // closing (asked only when `withClosing`) the books are open.
    void refreshCommandStates(bool withClosing = false);

    // Closing: the question, every screen's own close check, the session
    // log behind the wait box. The exit command comes here too.
    bool closing() const { return m_closing; }
    // The exit command: the same close, saying "正在退出系统,请稍候..." at the end.
    void exitSystem();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildTray();
    void showServerDate();
    void tick();
    void saveSessionLog();
    bool closeScreens();

    CTabGroups* m_groups;
    QToolBar* m_toolBar = nullptr;
    QAction* m_customize = nullptr;
    CChildFrame* m_navigation = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<int, QLabel*> m_panes;
    QTimer m_clock;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_closing = false;
    QString m_exitingText;  // the wait line while the program ends
};

// Builds the main window once (screens registered, navigation page open),
// writes the session panes and shows it maximised. Start-up calls this after
// the sign-in.
CMainFrame* showMainFrame();
