/*
 * Runs the program from its command line to its exit code. runProgram() either hands over to the
 * database set-up or builds the Qt application, installs the prompter, loads the settings and lets
 * startWithWindows() bring up the main frame. The event loop runs only when that returns a frame,
 * while endProgram() follows in both cases.
 */
#include "app/ui/Program.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Startup.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/WindowStartupUi.h"
#include "app/ui/WindowTitles.h"
#include "controls/ui/OwnerWindow.h"
#include "controls/ListCounter.h"
#include "data/ConnectionSettings.h"
#include "data/Database.h"
#include "data/InitDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

namespace {
// A screen narrower than the screens were laid out for: go on or stop.
bool screenWideEnough()
{
    // Stays 1 unless the user agrees to go on with a screen under 1300 wide; with no screen known
    // nothing is asked.
    theApp.m_bWideScreen = 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->size().width() >= 1300)
        return true;
    if (!prompt::yes(QStringLiteral("该系统需要宽1300以上分辨率,建议调整您屏幕分辨率,按是继续运行,按否退出并调整屏幕分辨率.")))
        return false;
    theApp.m_bWideScreen = 0;
    return true;
}
}

int runProgram(int argc, char** argv)
{
    if (initdb::requested(argc, argv))  // sets up the databases, no window
        return initdb::commandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirl"));
    QApplication::setOrganizationName(QStringLiteral("mirl"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mirl"));
    installQtTranslations(app);
    useChineseLocale();
    nameUntitledWindows(app, CMainFrame::kTitle);
    centreDialogsOnOwners();

    QCommandLineParser cli;
    const initdb::Options opts = initdb::addOptions(cli);
    // Ends the process itself on a bad option or a help request.
    cli.process(app);

    MessageBoxPrompter boxes;
    prompt::install(&boxes);
    // Declared after `boxes`, so it is destroyed first and the installed pointer never outlives
    // the prompter.
    struct Uninstall {
        ~Uninstall() { prompt::install(nullptr); }
    } uninstall;

    theApp.useSettings(ConnectionSettings::load(cli.value(opts.settings)));

    // The lock of the single instance lives as long as `startup`.
    Startup startup;
    int code = 0;
    if (startWithWindows(startup, &code))
        code = app.exec();
    endProgram();
    return code;
}

void endProgram()
{
    // A list's count still under way ends before its settings and drivers go.
    ListCounter::waitForAll();
    Database::closeAll();
}

CMainFrame* startWithWindows(Startup& startup, int* exitCode)
{
    WindowStartupUi ui;
    const Startup::Outcome outcome = startup.run(ui);
    ui.closeWait();
    *exitCode = outcome == Startup::Outcome::Ready ? 0 : startup.exitCode();
    // The order matters: the width question comes only after a ready start with no updater
    // waiting. A refusal there still leaves exit code 0.
    if (outcome != Startup::Outcome::Ready || ui.endForUpdater || !screenWideEnough())
        return nullptr;
    return showMainFrame();
}
