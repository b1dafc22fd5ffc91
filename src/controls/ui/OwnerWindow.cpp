/*
 * Chooses a visible window for dialogs to sit over and moves them to its middle. ownerWindow makes
 * the choice and uses canOwn to turn down hidden windows and wait boxes. centreOnOwner applies it
 * to one dialog before showing, while centreDialogsOnOwners installs an application-wide filter
 * that applies it as dialogs appear. The filter remembers its own placements in a property on the
 * dialog, so a later showing can tell them from a position set elsewhere.
 */
#include "controls/ui/OwnerWindow.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QProgressDialog>
#include <QWidget>

namespace {
bool canOwn(const QWidget* w) { return w && w->isVisible() && !qobject_cast<const QProgressDialog*>(w); }

class DialogPlacer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // An application event filter sees Show before the dialog does, and every path returns
        // false so that the dialog still handles it.
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* d = qobject_cast<QDialog*>(o);
        // Wait boxes place themselves; a dialog moved on purpose keeps its place.
        if (!d || !d->isWindow() || qobject_cast<QProgressDialog*>(d))
            return false;
        const bool placedHere = d->property(kPlaced).toBool();
        // WA_Moved alone cannot tell a chosen position from an earlier move by this filter; only
        // the latter may be recomputed on the next showing.
        if (d->testAttribute(Qt::WA_Moved) && !placedHere)
            return false;
        const QWidget* parent = d->parentWidget() ? d->parentWidget()->window() : nullptr;
        QWidget* owner = ownerWindow();
        if (canOwn(parent) || !owner || owner == d) {
            // The dialog's own showing centres it over its parent's window.
            if (placedHere) {
                // With the flag left set, QDialog would keep the old place instead of centring
                // over the parent that is now visible.
                d->setAttribute(Qt::WA_Moved, false);
                d->setProperty(kPlaced, false);
            }
            return false;
        }
        // Moved, so that the dialog's own showing, which runs next, keeps the place.
        d->move(owner->frameGeometry().center() - QPoint(d->width() / 2, d->height() / 2));
        d->setProperty(kPlaced, true);
        return false;
    }

private:
    // Kept on the dialog itself, so the mark survives hiding and goes away with the dialog.
    static constexpr const char* kPlaced = "mirlPlacedOverOwner";
};
}

// Tries candidates from the most specific to the least; one that canOwn rejects falls through to
// the next test.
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
    // Nothing suitable is on screen; callers must accept null and leave the dialog where it is.
    return nullptr;
}

void centreDialogsOnOwners()
{
    static DialogPlacer* placer = nullptr;
    // Repeated calls install one filter only, and a call before QApplication exists leaves the
    // pointer null so that a later call can still install it.
    if (!placer && qApp) {
        placer = new DialogPlacer(qApp);
        qApp->installEventFilter(placer);
    }
}

void centreOnOwner(QWidget* dialog)
{
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!canOwn(owner))
        owner = ownerWindow();
    if (!owner || owner == dialog)
        return;
    // The size must be settled first, because the position is computed from it.
    dialog->adjustSize();
    const QRect area = owner->frameGeometry();
    // An owner centred at (800, 450) puts a 400 by 200 dialog at (600, 350). The move also sets
    // WA_Moved, which the filter respects.
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
