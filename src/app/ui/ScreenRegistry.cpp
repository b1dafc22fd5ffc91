/*
 * Maps command ids to the code that opens a view, runs a dialog or performs an action. Registering
 * or removing an entry refreshes the main frame's command states, and open() checks availability
 * and the command's gate before it runs the entry.
 */
#include "app/ui/ScreenRegistry.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/SessionCommands.h"
#include "app/ui/MainFrame.h"

#include <QHash>
#include <QPointer>

namespace {
struct Entry {
    ScreenRegistry::ViewFactory view;
    ScreenRegistry::DialogRunner dialog;
    ScreenRegistry::Action action;
    ScreenRegistry::Availability available;
};

// Built on first use, so registration does not depend on the order in which static objects are
// initialised.
QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> e;
    return e;
}

// Becomes null by itself when the view is deleted, so lastView() gives no dangling pointer.
QPointer<QWidget>& last()
{
    static QPointer<QWidget> w;
    return w;
}

void changed()
{
    // Screens may register before the main frame exists; then there is nothing to refresh.
    if (CMainFrame* frame = CMainFrame::instance())
        frame->refreshCommandStates();
}
}

void ScreenRegistry::registerView(const QString& id, ViewFactory make)
{
    // insert() replaces an entry with the same id, so the last registration wins.
    entries().insert(id, Entry{std::move(make), {}, {}, {}});
    changed();
}

void ScreenRegistry::registerDialog(const QString& id, DialogRunner run)
{
    entries().insert(id, Entry{{}, std::move(run), {}, {}});
    changed();
}

void ScreenRegistry::registerAction(const QString& id, Action run, Availability available)
{
    entries().insert(id, Entry{{}, {}, std::move(run), std::move(available)});
    changed();
}

void ScreenRegistry::unregister(const QString& id)
{
    entries().remove(id);
    changed();
}

bool ScreenRegistry::isRegistered(const QString& id)
{
    return entries().contains(id);
}

bool ScreenRegistry::isAvailable(const QString& id)
{
    const auto it = entries().constFind(id);
    if (it == entries().constEnd())
        return false;
    if (it->available && !it->available())
        return false;
    if (id == QLatin1String(cmd::OnOpenZhazhang))
        return session::closingAvailable();
    return true;
}

bool ScreenRegistry::open(const QString& id)
{
    // The id must be in the command table as well as registered here.
    const commands::Command* c = commands::find(id);
    if (!c || !isAvailable(id))
        return false;
    if (!commands::gate(*c))
        return false;
    // A hand-off belongs to the one opening it is made for: a kind left by
    // an earlier screen that did not take it never reaches this one.
    theApp.m_strFindDocKind = c->findDocKind;

    const Entry entry = entries().value(id);  // a copy: the command may re-register
    CMainFrame* frame = CMainFrame::instance();
    if (entry.view) {
        // Only a view needs the frame to live in; a dialog then runs with a null parent, an action
        // without one.
        if (!frame)
            return false;
        QWidget* view = entry.view();
        if (!view)
            return false;
        frame->addScreen(view);
        last() = view;
        return true;
    }
    if (entry.dialog) {
        entry.dialog(frame);
        return true;
    }
    if (entry.action) {
        entry.action();
        return true;
    }
    return false;
}

QWidget* ScreenRegistry::lastView() { return last(); }
