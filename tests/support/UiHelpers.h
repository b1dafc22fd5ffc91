#pragma once
// Helpers for window tests under QT_QPA_PLATFORM=offscreen.
#include "support/Wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class CListFrame;
class CMainFrame;
class QPushButton;
class QTableView;
class ScriptedPrompter;
struct ExcelSheet;

namespace uitest {
// Shows `w` and makes it the active window; false when it was never
// exposed or never became active.
bool showActive(QWidget* w);

// The program's main window on the test's store, shown and active; nullptr
// when it never became active.
CMainFrame* startMainWindow();
// Closes every screen but the navigation page; what a document screen was
// given and not saved is dropped, not asked about.
void closeScreens(CMainFrame* frame);
// Closes the screens, then the main window, its question answered 是.
void endMainWindow(CMainFrame* frame);

// The first button captioned `caption` on `w`, or nullptr.
QPushButton* buttonOf(QWidget* w, const QString& caption);

// The export of `list` by a user with right `level` on its function: below 2
// it writes nothing and adds the one refusal to `prompts`; from 2 on it
// writes the sheet, read back into `sheet` (its file in `path`). True when
// the sheet was written and read; a failed check fails the running test.
bool exportByLevel(CListFrame* list, int level, const ScriptedPrompter& prompts, ExcelSheet* sheet,
                   QString* path = nullptr);
// The column "level" of an export test's data: a row for each of `levels`,
// named after what the level allows.
void addExportLevels(std::initializer_list<int> levels);

// The columns of a grid as the user sees them, left to right: each shown
// column's title, ":", and where the cells of its first row stand ("L" left,
// "C" centred, "R" right; "" when the grid has no row).
QStringList gridColumns(const QAbstractItemView* grid);
// Each shown column of a grid as "title width" (pixels), left to right.
QStringList gridColumnWidths(const QTableView* grid);
// What a grid's columns should measure: "title width" for the first titles
// of `look` ("title" or "title:C" entries as gridColumns gives them; a row
// count and the totals row's "合 计::C" are passed by), each `twips` wide as
// every grid shows twips; as many as `twips` has.
QStringList titledWidths(const QStringList& look, const QList<int>& twips);
// Whether every cell of a grid column stands on one line in it: the column
// is as wide as its widest cell needs.
bool holdsOnOneLine(QTableView* grid, int column);

// The first visible top-level widget of the given class name, or nullptr.
QWidget* topLevel(const char* className);
// Types text into a widget as a person would: ASCII as key clicks, other
// characters (Chinese) as committed input-method text, which is how they
// reach a widget from an input method (key clicks take ASCII only).
void typeText(QWidget* w, const QString& text);

// Waits (five seconds at most) for a modal window of class T to be the
// active window, as it is once it takes the keys; when none came, fails the
// running test naming the class and answers nullptr.
template <class T>
T* activeModal(const std::source_location at = std::source_location::current())
{
    T* dlg = nullptr;
    const QString what = QStringLiteral("a window of class %1 to be the active modal window")
                             .arg(QLatin1String(T::staticMetaObject.className()));
    const bool came = testwait::until(
        what,
        [&] {
            dlg = qobject_cast<T*>(QApplication::activeModalWidget());
            return dlg && dlg->isActiveWindow();
        },
        5000, at);
    return came ? dlg : nullptr;
}

// Runs `act` once a modal dialog of class T is the active window: the
// dialog runs its own loop, in which this timer fires.
template <class T>
void whenActive(QObject* owner, const std::function<void(T*)>& act)
{
    auto* t = new QTimer(owner);
    QObject::connect(t, &QTimer::timeout, owner, [t, act] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || !d->isActiveWindow())
            return;
        t->stop();
        t->deleteLater();
        act(d);
    });
    t->start(50);
}

// The text colour the view's delegate paints the cell with (red for a reversed row).
QColor textColour(const QAbstractItemView* view, int row, int column);

// The visible top-level dialog of class Dlg, or nullptr.
template <class Dlg>
Dlg* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dlg*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Queues `step` for the dialog of class Dlg that the next modal loop shows,
// and closes it should the step leave it open, so that a failed check never
// hangs the test.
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

// Runs `act`; true when it showed no modal window (one that does show is
// closed at once).
inline bool showsNoModal(const std::function<void()>& act)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    act();
    QCoreApplication::processEvents();
    return !shown;
}

// Counts the list wait boxes ("正在获取数据,请稍候...") shown while it lives.
class FetchBoxWatch : public QObject {
public:
    int shown = 0;
    FetchBoxWatch();
    ~FetchBoxWatch() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
}
