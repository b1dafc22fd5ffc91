// The list's part in following other screens: a change of its rows made
// elsewhere (a document posted, saved again or deleted) is read as the list
// comes to the front, or at once when it is the screen shown, never under a
// dialog.
#include "controls/ui/ListFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

void CListFrame::refreshWhenShown()
{
    if (!m_read)
        return;  // its first read is still to come
    m_stale = true;
    // Its frame coming to the front reads it; the frame is known once the screen is open.
    QMdiSubWindow* f = screenFrame();
    if (f && f != m_watchedFrame) {
        if (m_watchedFrame)
            disconnect(m_watchedFrame, &QMdiSubWindow::aboutToActivate, this, nullptr);
        m_watchedFrame = f;
        connect(f, &QMdiSubWindow::aboutToActivate, this, &CListFrame::comingToFront);
    }
    queueStaleRead();
}

QMdiSubWindow* CListFrame::screenFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<QMdiSubWindow*>(w))
            return f;
    return nullptr;
}

bool CListFrame::isShown() const
{
    if (!isVisible())
        return false;
    // The tabs of a group are all visible, stacked: the one in front is the
    // one its group activated last, also while another group has the keyboard.
    QMdiSubWindow* f = screenFrame();
    if (!f || !f->mdiArea())
        return true;
    const QList<QMdiSubWindow*> used = f->mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    return !used.isEmpty() && used.last() == f;
}

void CListFrame::queueStaleRead()
{
    // After the action that changed the rows has finished, its messages included.
    if (m_staleQueued)
        return;
    m_staleQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_staleQueued = false;
        readIfStale();
    });
}

void CListFrame::readIfStale()
{
    if (!m_stale || !isShown())
        return;  // read as it comes to the front
    if (QApplication::activeModalWidget()) {
        // A question or dialog is up (the posting's print question): read
        // once it has closed and the window is no longer blocked by it.
        if (!m_waitingForDialog) {
            m_waitingForDialog = true;
            window()->installEventFilter(this);
        }
        return;
    }
    // The wait box only where this list's reads are slow, as on a page turn.
    readPageAgain(false);
}

void CListFrame::comingToFront()
{
    if (!m_stale)
        return;
    // Read before the screen is painted, while its reads are quick (no wait
    // box, nothing else runs meanwhile); else once it is in front.
    if (m_lastReadMs < kSlowReadMs && !QApplication::activeModalWidget())
        readPageAgain(false);
    else
        queueStaleRead();
}

void CListFrame::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_stale)
        queueStaleRead();
}
