// Saves a picture of the main window with its navigation page, signed in as
// a made-up administrator on a scratch embedded database:
//     xvfb-run -a build/bench/screenshot/shot_mainwindow docs/main-window.png
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "data/ConnectionSettings.h"
#include "data/InitDb.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_mainwindow OUTPUT.png");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Removed with its contents when main returns. The settings file, data root and database
    // folder below all lie inside it, which keeps the run apart from an installed program's data.
    QTemporaryDir scratch;
    ConnectionSettings s;
    s.fileName = scratch.filePath(QStringLiteral("mirl.ini"));
    s.dataRoot = scratch.path() + QLatin1Char('/');
    s.sqliteFolder = scratch.path() + QStringLiteral("/server/");
    QDir().mkpath(s.sqliteFolder);
    s.save();
    theApp.useSettings(s);
    QStringList log;
    QString error;
    // Has to follow useSettings, so that the database is set up in the scratch folder.
    if (!initdb::atStart(&log, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }

    // The sign-in is written straight into theApp before the frame is made, since no login dialog
    // runs here.
    theApp.m_strUserId = QStringLiteral("1");
    theApp.m_strJibie = level::kAdmin;
    theApp.m_strYgBianhao = QStringLiteral("0001");
    theApp.m_strYgMing = QStringLiteral("店长");
    theApp.m_strDianMing = QStringLiteral("总店");

    CMainFrame* frame = showMainFrame();
    frame->showNormal();
    frame->resize(1440, 900);
    frame->setPaneText(ID_INDICATOR_USER, QStringLiteral("用户:示例商店"));
    // Stays 1 if the event loop ends before the picture is taken.
    int rc = 1;
    // The delay lets the event loop lay out and paint the window before it is grabbed.
    QTimer::singleShot(800, &app, [&] {
        rc = frame->grab().save(out) ? 0 : 1;
        app.exit(rc);
    });
    app.exec();
    return rc;
}
