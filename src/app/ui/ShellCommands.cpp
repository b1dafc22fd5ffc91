// The commands the shell carries out itself. Their gates (rights, the
// administrator rule, open screens) are in the command table and have run
// before any of these starts.
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/SessionCommands.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/SjkhdDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/HelpPage.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// The maker's web pages; the settings file may name others.
QUrl webPage(const char* key, const char* fallback)
{
    return QUrl(theApp.m_settings.value(QStringLiteral("web/") + QLatin1String(key), QString::fromLatin1(fallback)).toString());
}

void openPage(const char* key, const char* fallback)
{
    openWebPage(webPage(key, fallback), QStringLiteral("web/") + QLatin1String(key));
}

void changeOperator()
{
    {
        CDengdaiDlg wait(CMainFrame::instance(), session::kSaving);
        if (theApp.m_writeSessionLog)
            theApp.m_writeSessionLog();
    }
    // Cancelled: the previous employee stays signed in.
    if (theApp.m_changeOperatorSignIn() && CMainFrame::instance())
        CMainFrame::instance()->showSession();
}

void restoreDefaults()
{
    // Asked before anything changes; the restore itself is one unit.
    if (!prompt::yes(session::kRestoreQuestion))
        return;
    QString error;
    bool ok;
    {
        CDengdaiDlg wait(CMainFrame::instance(), session::kRestoreWait);
        ok = session::restoreDefaultSettings(&error);
    }
    if (ok)
        prompt::info(session::kDone, session::kDoneCaption);
    else
        prompt::info(error);
}
}

void registerShellCommands()
{
    ScreenRegistry::registerAction(cmd::OnChangeOperator, changeOperator,
                                   [] { return bool(theApp.m_changeOperatorSignIn); });
    ScreenRegistry::registerAction(cmd::OnRestoreDefaults, restoreDefaults);
    ScreenRegistry::registerAction(cmd::OnExitSystem, [] {
        // The same way out as closing the window: the question, each
        // screen's unsaved entries, the session log.
        if (CMainFrame* frame = CMainFrame::instance())
            frame->exitSystem();
    });
    ScreenRegistry::registerAction(cmd::OnOnlineHelp, [] { openOnlineHelp(); });
    ScreenRegistry::registerAction(cmd::OnOpenServiceCenter, [] { openPage("service", "https://www.tavrin.com/zdq_log.asp"); });
    ScreenRegistry::registerAction(cmd::OpenSupportForum, [] { openPage("forum", "https://www.tavrin.com/help/bbs/Boards.asp"); });
    ScreenRegistry::registerDialog(cmd::OnOpenSjkhd, [](QWidget* parent) {
        CSjkhdDlg mobile(parent);
        mobile.exec();
    });
    ScreenRegistry::registerDialog(cmd::OnAppAbout, [](QWidget* parent) {
        CAboutDlg about(parent);
        about.exec();
    });
    // Core code opens the print view through theApp.
    theApp.m_openPrintView = [] { ScreenRegistry::open(QString::fromLatin1(cmd::OpenPrintView)); };
}
