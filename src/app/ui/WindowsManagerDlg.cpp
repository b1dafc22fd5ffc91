/*
 * Lists the screens of all tab groups and lets the user bring one to the front or close several.
 * Each row carries its frame's pointer; the buttons turn rows back into frames through frameAt()
 * and leave the activating to CTabGroups. Activating ends the dialog, while closing keeps it open
 * and fills the list again.
 */
#include "app/ui/WindowsManagerDlg.h"
#include "app/ui/TabGroups.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int kFrameRole = Qt::UserRole + 1;
}

CWindowsManagerDlg::CWindowsManagerDlg(CTabGroups* groups, QWidget* parent) : QDialog(parent), m_groups(groups)
{
    setWindowTitle(windowsmanager::kTitle);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_activate = new QPushButton(QStringLiteral("激活"), this);
    m_closeWindows = new QPushButton(QStringLiteral("关闭窗口"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    m_activate->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_activate);
    buttons->addWidget(m_closeWindows);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* all = new QHBoxLayout(this);
    all->addWidget(m_list, 1);
    all->addLayout(buttons);
    resize(420, 300);
    connect(m_activate, &QPushButton::clicked, this, &CWindowsManagerDlg::OnActivate);
    connect(m_closeWindows, &QPushButton::clicked, this, &CWindowsManagerDlg::OnCloseWindows);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &CWindowsManagerDlg::OnActivate);
    fill();
}

// `leaving` names frames that are closed but may still be in their group, so they get no row. The
// active screen of the current group becomes the current row, else the first row does.
void CWindowsManagerDlg::fill(const QList<QMdiSubWindow*>& leaving)
{
    m_list->clear();
    QMdiSubWindow* active = m_groups->current() ? m_groups->current()->activeSubWindow() : nullptr;
    for (QMdiSubWindow* w : m_groups->frames()) {
        if (leaving.contains(w))
            continue;
        auto* item = new QListWidgetItem(w->windowTitle(), m_list);
        // Stored as a QObject pointer, the type frameAt() asks for. It does not notice the frame's
        // deletion, so the list has to be filled again after frames go.
        item->setData(kFrameRole, QVariant::fromValue(static_cast<QObject*>(w)));
        if (w == active)
            m_list->setCurrentItem(item);
    }
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QMdiSubWindow* CWindowsManagerDlg::frameAt(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    // A row out of range, such as -1 from currentRow() on an empty list, gives null, and
    // OnActivate() then leaves the dialog open.
    return item ? qobject_cast<QMdiSubWindow*>(item->data(kFrameRole).value<QObject*>()) : nullptr;
}

void CWindowsManagerDlg::OnActivate()
{
    if (QMdiSubWindow* w = frameAt(m_list->currentRow())) {
        m_groups->activate(w);
        accept();
    }
}

void CWindowsManagerDlg::OnCloseWindows()
{
    // The selection is gathered before anything closes. The guarded pointers turn null if closing
    // one screen deletes another that was also chosen.
    QList<QPointer<QMdiSubWindow>> chosen;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            if (QMdiSubWindow* w = frameAt(row))
                chosen << w;
    QList<QMdiSubWindow*> closed;
    // close() returns false when a screen refuses, and that screen keeps its row. With A, B and C
    // listed, A and B chosen and B refusing, the list then shows B and C.
    for (const QPointer<QMdiSubWindow>& w : chosen)
        if (w && w->close())
            closed << w;  // it goes when the event loop deletes it
    fill(closed);
}
