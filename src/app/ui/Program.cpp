#include "app/ui/Program.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/ui/MessageBoxPrompter.h"
#include "data/ConnectionSettings.h"
#include "data/InitDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>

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

    theApp.useSettings(ConnectionSettings::load(cli.value(settingsOpt)));

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("进销存管理系统"));
    w.setCentralWidget(new QLabel(QStringLiteral("系统导航")));
    w.showMaximized();
    const int rc = app.exec();
    prompt::install(nullptr);
    return rc;
}
