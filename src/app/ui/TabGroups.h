#pragma once
// The screens of the main window as tabs, in one or more tab groups side by
// side or one above the other (a splitter of tabbed MDI areas). A right
// click on a tab offers the tab menu: save (no screen saves through it),
// close, and the tab-group commands that apply to that tab; the windows
// manager reaches every screen of every group. Closing the screen in front
// brings back the screen used before it.
#include <QList>
#include <QPointer>
#include <QSplitter>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;

class CTabGroups : public QSplitter {
    Q_OBJECT
public:
    enum Command { NewHorizontalGroup, NewVerticalGroup, MoveToNextGroup, MoveToPreviousGroup };
    // The tab menu's captions, as the frame kit names them.
    static inline const QString kSave = QStringLiteral("&Save");
    static inline const QString kClose = QStringLiteral("&Close");
    static inline const QString kNewHorizontal = QStringLiteral("New &Horizontal Tab Group");
    static inline const QString kNewVertical = QStringLiteral("New &Vertical Tab Group");
    static inline const QString kMoveNext = QStringLiteral("Move to Ne&xt Tab Group");
    static inline const QString kMovePrevious = QStringLiteral("Move to &Previous Tab Group");

    explicit CTabGroups(QWidget* parent = nullptr);

    // The group of the screen used last; new screens open there.
    QMdiArea* current() const { return m_current; }
    const QList<QMdiArea*>& groups() const { return m_groups; }
    QMdiArea* groupOf(const QMdiSubWindow* w) const;
    // Every screen of every group, group by group in tab order.
    QList<QMdiSubWindow*> frames() const;
    // The screen in front of its group and active, the keyboard in it.
    void activate(QMdiSubWindow* w);

    // A new group takes a tab from a group that has others; a tab moves to
    // the group after or before its own.
    bool allowed(Command c, const QMdiSubWindow* w) const;
    void run(Command c, QMdiSubWindow* w);

    // The tab menu of screen `w` (the caller shows and deletes it).
    QMenu* tabMenu(QMdiSubWindow* w, QWidget* parent);
    QTabBar* tabBar(const QMdiArea* group) const;

Q_SIGNALS:
    // The tab menu's entry for the windows manager was chosen.
    void windowsManagerRequested();

private:
    QMdiArea* addGroup(int index);
    void moveTo(QMdiSubWindow* w, QMdiArea* to);
    // A group left empty goes; when it was the current one and `bringBack`,
    // the screen used before comes to the front.
    void dropIfEmpty(QMdiArea* group, bool bringBack = true);
    void showTabMenu(QMdiArea* group, const QPoint& at);

    QList<QMdiArea*> m_groups;
    QMdiArea* m_current = nullptr;
    QList<QPointer<QMdiSubWindow>> m_used;  // the screens as they were used, the last in front
};
