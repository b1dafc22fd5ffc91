#include "app/ui/TabGroups.h"
#include "app/ui/WindowsManagerDlg.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

namespace {
// The first widget of a screen that takes the keyboard, else its view.
QWidget* firstInTabOrder(QMdiSubWindow* w)
{
    QWidget* view = w->widget();
    if (!view)
        return w;
    for (QWidget* next = view->nextInFocusChain(); next && next != view && view->isAncestorOf(next); next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(view))
            return next;
    return view;
}
}

CTabGroups::CTabGroups(QWidget* parent) : QSplitter(parent)
{
    setChildrenCollapsible(false);
    m_current = addGroup(0);
}

QMdiArea* CTabGroups::addGroup(int index)
{
    auto* group = new QMdiArea;
    group->setViewMode(QMdiArea::TabbedView);
    group->setTabsClosable(true);
    group->setTabsMovable(true);
    group->setDocumentMode(true);
    // Closing the screen in front brings back the one used before it, as a
    // multi-document window does; by creation order it would be the tab
    // after it, or the navigation page after the last tab.
    group->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    insertWidget(index, group);
    m_groups.insert(index, group);
    connect(group, &QMdiArea::subWindowActivated, this, [this, group](QMdiSubWindow* w) {
        if (w) {
            m_current = group;
            m_used.removeIf([w](const QPointer<QMdiSubWindow>& u) { return !u || u == w; });
            m_used.append(w);
        } else
            // The last screen of the group went (or the focus moved on).
            QTimer::singleShot(0, this, [this, g = QPointer<QMdiArea>(group)] {
                if (g)
                    dropIfEmpty(g);
            });
    });
    if (QTabBar* bar = tabBar(group)) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this, [this, group](const QPoint& at) { showTabMenu(group, at); });
    }
    return group;
}

QTabBar* CTabGroups::tabBar(const QMdiArea* group) const { return group ? group->findChild<QTabBar*>() : nullptr; }

QMdiArea* CTabGroups::groupOf(const QMdiSubWindow* w) const
{
    for (QMdiArea* g : m_groups)
        if (g->subWindowList().contains(const_cast<QMdiSubWindow*>(w)))
            return g;
    return nullptr;
}

QList<QMdiSubWindow*> CTabGroups::frames() const
{
    QList<QMdiSubWindow*> out;
    for (QMdiArea* g : m_groups)
        out += g->subWindowList(QMdiArea::CreationOrder);
    return out;
}

void CTabGroups::activate(QMdiSubWindow* w)
{
    if (QMdiArea* g = groupOf(w)) {
        m_current = g;
        g->setActiveSubWindow(w);
        // The keyboard goes into the screen, also while the main window waits
        // to get it back (a dialog shown while the screen was being built
        // has just closed): the window gives it back to the widget it had
        // last, and a screen behind whose widget that was comes to the front.
        if (!w->isAncestorOf(w->window()->focusWidget()))
            if (QWidget* first = firstInTabOrder(w))
                first->setFocus(Qt::OtherFocusReason);
    }
}

bool CTabGroups::allowed(Command c, const QMdiSubWindow* w) const
{
    const QMdiArea* g = groupOf(w);
    if (!g)
        return false;
    const int at = int(m_groups.indexOf(const_cast<QMdiArea*>(g)));
    switch (c) {
    case NewHorizontalGroup:  // groups one above the other
        return g->subWindowList().size() > 1 && (m_groups.size() == 1 || orientation() == Qt::Vertical);
    case NewVerticalGroup:  // groups side by side
        return g->subWindowList().size() > 1 && (m_groups.size() == 1 || orientation() == Qt::Horizontal);
    case MoveToNextGroup:
        return at + 1 < m_groups.size();
    case MoveToPreviousGroup:
        return at > 0;
    }
    return false;
}

void CTabGroups::run(Command c, QMdiSubWindow* w)
{
    if (!allowed(c, w))
        return;
    const int at = int(m_groups.indexOf(groupOf(w)));
    switch (c) {
    case NewHorizontalGroup:
    case NewVerticalGroup:
        setOrientation(c == NewHorizontalGroup ? Qt::Vertical : Qt::Horizontal);
        moveTo(w, addGroup(at + 1));
        break;
    case MoveToNextGroup:
        moveTo(w, m_groups.at(at + 1));
        break;
    case MoveToPreviousGroup:
        moveTo(w, m_groups.at(at - 1));
        break;
    }
}

void CTabGroups::moveTo(QMdiSubWindow* w, QMdiArea* to)
{
    QMdiArea* from = groupOf(w);
    if (!from || from == to)
        return;
    from->removeSubWindow(w);
    to->addSubWindow(w);
    dropIfEmpty(from, false);  // the moved screen comes to the front below
    // The splitter resizes every group and its screens lose their maximised
    // state: they fill their groups again, once (frames do not re-maximise
    // themselves on state changes), before the moved one is made active.
    for (QMdiArea* g : std::as_const(m_groups))
        for (QMdiSubWindow* f : g->subWindowList())
            if (f != w && !f->isMaximized())
                f->showMaximized();
    w->showMaximized();  // removing it from its group hid it
    m_current = to;
    to->setActiveSubWindow(w);
    // Once the splitter has given the groups their sizes: a frame maximised
    // before that keeps the size of the group it came from.
    QTimer::singleShot(0, this, [this, moved = QPointer<QMdiSubWindow>(w)] {
        for (QMdiArea* g : std::as_const(m_groups))
            for (QMdiSubWindow* f : g->subWindowList())
                if (f->isVisible() && f->geometry() != g->viewport()->rect()) {
                    f->showNormal();
                    f->showMaximized();
                }
        if (moved)
            activate(moved);  // the pass above activated the screens it touched
    });
}

void CTabGroups::dropIfEmpty(QMdiArea* group, bool bringBack)
{
    if (m_groups.size() < 2 || !m_groups.contains(group) || !group->subWindowList().isEmpty())
        return;
    m_groups.removeAll(group);
    const bool wasCurrent = m_current == group;
    if (wasCurrent)
        m_current = m_groups.first();
    group->hide();
    group->deleteLater();
    // Its last screen closed: the screen used before it, in another group.
    if (wasCurrent && bringBack)
        for (auto it = m_used.crbegin(); it != m_used.crend(); ++it)
            if (*it && groupOf(*it)) {
                activate(*it);
                break;
            }
}

QMenu* CTabGroups::tabMenu(QMdiSubWindow* w, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // No screen saves through the tab: the item is there and off.
    menu->addAction(kSave)->setEnabled(false);
    QPointer<QMdiSubWindow> target(w);
    connect(menu->addAction(kClose), &QAction::triggered, this, [target] {
        if (target)
            target->close();  // the screen's own close check runs
    });
    menu->addSeparator();
    // The group commands that do not apply to this tab are left out.
    const QList<QPair<Command, QString>> groupCommands = {{NewHorizontalGroup, kNewHorizontal},
                                                          {NewVerticalGroup, kNewVertical},
                                                          {MoveToNextGroup, kMoveNext},
                                                          {MoveToPreviousGroup, kMovePrevious}};
    for (const auto& [c, caption] : groupCommands)
        if (allowed(c, w))
            connect(menu->addAction(caption), &QAction::triggered, this, [this, c = c, target] {
                if (target)
                    run(c, target);
            });
    menu->addSeparator();
    connect(menu->addAction(windowsmanager::kMenuText), &QAction::triggered, this, &CTabGroups::windowsManagerRequested);
    return menu;
}

void CTabGroups::showTabMenu(QMdiArea* group, const QPoint& at)
{
    QTabBar* bar = tabBar(group);
    const int tab = bar ? bar->tabAt(at) : -1;
    const QList<QMdiSubWindow*> tabs = group->subWindowList(QMdiArea::CreationOrder);
    if (tab < 0 || tab >= tabs.size())
        return;
    // The tab clicked comes to the front first, as with the left button.
    activate(tabs.at(tab));
    QMenu* menu = tabMenu(tabs.at(tab), bar);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(bar->mapToGlobal(at));
}
