#pragma once
// Where every screen makes itself reachable: one factory per command id of
// the command table (app/Commands.h, which lists the ids, their menu items,
// keys and rights). Screens register in registerScreens()
// (app/ui/ScreenCatalog.cpp) with one line:
//
//     ScreenRegistry::registerView(cmd::OnOpenShangpin, [] { return new CShangpinView; });
//
// A view opens in a new maximised child frame of the main window (the same
// screen may be open several times); a dialog runs modally over the main
// window; an action is any other command. Implement CScreenView
// (app/ui/ChildFrame.h) in a view to be asked before its frame closes.
#include <QString>
#include <functional>

class QWidget;

class ScreenRegistry {
public:
    using ViewFactory = std::function<QWidget*()>;
    using DialogRunner = std::function<void(QWidget* parent)>;
    using Action = std::function<void()>;
    using Availability = std::function<bool()>;

    static void registerView(const QString& id, ViewFactory make);
    static void registerDialog(const QString& id, DialogRunner run);
    // `available`, when given, is asked each time: false disables the command.
    static void registerAction(const QString& id, Action run, Availability available = {});
    static void unregister(const QString& id);

    // Registered, available, and (for the closing) the books are open.
    static bool isAvailable(const QString& id);
    static bool isRegistered(const QString& id);

    // Opens the command as every way in does: a command that is not
    // available does nothing; then the gate of the command table (its right,
    // the administrator rule, open screens), the find kind, then the screen.
    // True when something was opened or run.
    static bool open(const QString& id);

    // The view created by the last successful open of a view (tests).
    static QWidget* lastView();
};
