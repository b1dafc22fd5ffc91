#include "controls/ui/OwnerWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QWidget>

namespace {
bool canOwn(const QWidget* w) { return w && w->isVisible() && !qobject_cast<const QProgressDialog*>(w); }
}

QWidget* ownerWindow()
{
    if (QWidget* w = QApplication::activeWindow(); canOwn(w))
        return w;
    if (QWidget* w = QApplication::activeModalWidget(); canOwn(w))
        return w;
    if (QWidget* f = QApplication::focusWidget(); f && canOwn(f->window()))
        return f->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (canOwn(w) && qobject_cast<QMainWindow*>(w))
            return w;
    // A window of its own (no main window yet, as at start-up).
    for (QWidget* w : windows)
        if (canOwn(w) && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return w;
    return nullptr;
}

void centreOnOwner(QWidget* dialog)
{
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!canOwn(owner))
        owner = ownerWindow();
    if (!owner || owner == dialog)
        return;
    dialog->adjustSize();
    const QRect area = owner->frameGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
