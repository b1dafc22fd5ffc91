/*
 * Walks up from the view's parent, so the nearest enclosing MDI frame is the one closed.
 */
#include "controls/ui/CloseScreen.h"

#include <QMdiSubWindow>

void closeScreen(QWidget* view)
{
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            frame->close();
            return;
        }
    view->window()->close();
}
