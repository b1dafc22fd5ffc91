#include "app/ui/Program.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Startup.h"
#include "app/ui/BangdingDlg.h"
#include "app/ui/EwmDlg.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/ShengjiDlg.h"
#include "app/ui/SignInDlgs.h"
#include "app/ui/ZhuceDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "data/ConnectionSettings.h"
#include "data/InitDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <memory>

namespace {
// The dialogs of start-up, as windows.
class WindowStartupUi final : public StartupUi {
public:
    bool endForUpdater = false;

    void wait(const QString& text) override
    {
        if (!m_wait)
            m_wait = std::make_unique<CDengdaiDlg>(nullptr, text);
        m_wait->setText(text);
    }
    bool registerAccount(const QString& shibie) override
    {
        closeWait();
        CZhuceDlg dlg;
        dlg.m_strShibie = shibie;
        const int r = dlg.exec();
        return r == QDialog::Accepted || dlg.m_strMode == QLatin1String("log");
    }
    bool qrSignIn() override
    {
        closeWait();
        return qrdialogs::runQrSignIn(nullptr);
    }
    void bindingPrompt() override
    {
        closeWait();
        qrdialogs::runBindingPrompt(nullptr);
    }
    bool employeeLogin() override
    {
        closeWait();
        CDengluDlg dlg;
        return dlg.exec() == QDialog::Accepted;
    }
    void upgradeNotice() override
    {
        closeWait();
        endForUpdater = upgradeui::runNotice(nullptr);
    }
    void closeWait() { m_wait.reset(); }

private:
    std::unique_ptr<CDengdaiDlg> m_wait;
};

// A screen narrower than the screens were laid out for: go on or stop.
bool screenWideEnough()
{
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

    QCommandLineParser cli;
    cli.addHelpOption();
    QCommandLineOption settingsOpt(QStringLiteral("settings"), QStringLiteral("使用指定的设置文件"), QStringLiteral("FILE"));
    cli.addOption(settingsOpt);
    cli.process(app);

    MessageBoxPrompter boxes;
    prompt::install(&boxes);
    struct Uninstall {
        ~Uninstall() { prompt::install(nullptr); }
    } uninstall;

    theApp.useSettings(ConnectionSettings::load(cli.value(settingsOpt)));

    // The lock of the single instance lives as long as `startup`.
    Startup startup;
    WindowStartupUi ui;
    const Startup::Outcome outcome = startup.run(ui);
    ui.closeWait();
    if (outcome != Startup::Outcome::Ready)
        return startup.exitCode();
    if (ui.endForUpdater || !screenWideEnough())
        return 0;

    showMainFrame();
    return app.exec();
}
