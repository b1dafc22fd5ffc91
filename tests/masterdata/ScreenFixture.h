#pragma once
// Window tests of the master-data screens: runs a step on the next record
// dialog that opens modally, and closes it should the step leave it open, so
// that a failed check never hangs the test.
#include "PartnerFixture.h"
#include "app/ui/ScreenRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace screenfixture {

template <class Dlg>
Dlg* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dlg*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Queues `step` for the dialog of class Dlg that the next modal loop shows.
template <class Dlg>
void whenOpen(const std::function<void(Dlg*)>& step)
{
    QTimer::singleShot(0, [step] {
        Dlg* dlg = openDialog<Dlg>();
        if (!dlg) {
            if (auto* w = QApplication::activeModalWidget())
                w->close();
            QFAIL("the dialog did not open");
        }
        step(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
}

// Opens the command `id`; true when it showed no modal window (one that
// does show is closed at once).
inline bool opensNothing(const char* id)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    ScreenRegistry::open(QString::fromLatin1(id));
    QCoreApplication::processEvents();
    return !shown;
}

}  // namespace screenfixture
