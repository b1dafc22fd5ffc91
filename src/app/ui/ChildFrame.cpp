/*
 * Wraps a view in a main-window frame and keeps theApp's record of open screens and of the
 * navigation page in step with it. The constructor registers, the destructor unregisters, and
 * closeEvent() decides whether a close goes ahead.
 */
#include "app/ui/ChildFrame.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(QWidget* view, QWidget* parent)
    : CChildFrame(view, false, parent)
{
}

CChildFrame* CChildFrame::navigation(QWidget* page, QWidget* parent) { return new CChildFrame(page, true, parent); }

CChildFrame::CChildFrame(QWidget* view, bool navigation, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_view(view)
    , m_navigation(navigation)
{
    // An accepted close deletes the frame, and the view it holds goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setSystemMenu(nullptr);
    setWidget(view);
    if (navigation) {
        setWindowTitle(kNavigationTitle);
        theApp.m_bNavigationOpen = true;
    } else {
        // The screen names its frame; until it does, the frame has no title.
        if (!view->windowTitle().isEmpty())
            setWindowTitle(view->windowTitle());
        theApp.m_listViews.append(view);
        // The pointer serves as a search key here and is not followed, since the view is already
        // being destroyed.
        connect(view, &QObject::destroyed, this, [view] { theApp.m_listViews.removeAll(view); });
    }
}

CChildFrame::~CChildFrame()
{
    theApp.m_listViews.removeAll(m_view);
    if (m_navigation)
        theApp.m_bNavigationOpen = false;
}

void CChildFrame::closeEvent(QCloseEvent* e)
{
    if (m_navigation && !m_finalClose) {
        prompt::warning(kCannotCloseNavigation);
        e->ignore();
        return;
    }
    // The view inside this very frame is asked, whatever else is open.
    if (auto* screen = dynamic_cast<CScreenView*>(m_view); screen && !screen->canClose()) {
        e->ignore();
        return;
    }
    // Cleared after the view has agreed, so a refused close leaves both values alone.
    if (!m_navigation) {
        theApp.m_strOpenMode.clear();
        theApp.m_strOpenBianhao.clear();
    }
    QMdiSubWindow::closeEvent(e);
}
