// The desktop's own conventions: Qt's standard dialogs and calendars speak
// Chinese, untitled windows bear the program's title, file
// dialogs open in the user's documents folder, and the program's data folder
// and files are readable by their owner only.
#include "app/DataFolder.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QtTranslations.h"
#include "app/ui/WindowTitles.h"
#include "controls/ui/StartFolder.h"
#include "data/ConnectionSettings.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Mode 0700: read 4, write 2 and execute 1 make 7 for the owner, with nothing for group or others.
// The User flags stand beside the Owner flags because QFileInfo reports both for a file that the
// running user owns; a comparison with the Owner flags alone would fail.
constexpr QFileDevice::Permissions kFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
// Mode 0600: read 4 and write 2 make 6, with no execute flag.
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                           | QFileDevice::WriteUser;
QFileDevice::Permissions permissionsOf(const QString& path) { return QFileInfo(path).permissions(); }
}

class TestDesktopConventions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qtDialogsSpeakChinese()
    {
        QVERIFY(installQtTranslations(*qApp));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
    }

    // Under any system locale the calendars and date edits speak Chinese;
    // a window without a title of its own takes the program's.
    void calendarsAndTitlesAreChinese()
    {
        useChineseLocale();
        QDateEdit edit;
        edit.setCalendarPopup(true);
        // QLocale counts months from January and weekdays from Monday, both starting at 1, so
        // these two calls must give 一月 and 周一.
        QCOMPARE(edit.calendarWidget()->locale().standaloneMonthName(1), QStringLiteral("一月"));
        QCOMPARE(edit.calendarWidget()->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));

        // Three windows cover the rule: an untitled dialog takes the program's title, a titled one
        // keeps its own, and a popup menu, though a window of its own too, stays without one.
        nameUntitledWindows(*qApp, CMainFrame::kTitle);
        QProgressDialog progress;
        progress.show();
        QCOMPARE(progress.windowTitle(), CMainFrame::kTitle);
        QDialog named;
        named.setWindowTitle(QStringLiteral("选择时间段"));
        named.show();
        QCOMPARE(named.windowTitle(), QStringLiteral("选择时间段"));
        QMenu menu;
        menu.addAction(QStringLiteral("关闭"));
        menu.popup(QPoint(0, 0));
        QVERIFY(menu.windowTitle().isEmpty());
        menu.close();
    }

    void fileDialogsStartInTheDocumentsFolder()
    {
        QTemporaryDir work;
        const QString before = QDir::currentPath();
        // The working folder is moved to a temporary one, so that a startFolder which fell back on
        // the current folder would be caught below. It is put back at the end, before the
        // temporary folder is removed.
        QDir::setCurrent(work.path());
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Where the documents folder does not exist on the machine, the user's home folder is the
        // expected answer.
        const QString expected = QFileInfo(docs).isDir() ? docs : QDir::homePath();
        QCOMPARE(startFolder(), expected);
        QCOMPARE(startFolder(QStringLiteral("report.xlsx")), expected);  // a bare name is no place
        // A name with a path gives the folder it lies in, here the temporary one, although
        // goods.xlsx itself was never made.
        QCOMPARE(startFolder(work.filePath("goods.xlsx")), work.path());
        QVERIFY(startFolder() != QDir::currentPath());
        QDir::setCurrent(before);
    }

    // The embedded databases, a local file database, a copied template
    // folder: folders 0700 and files 0600 whatever the umask.
    void dataFolderIsTheOwnersAlone()
    {
        QTemporaryDir dir;
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        s.dataRoot = dir.filePath("root/");
        Database::configure(s);
        QString error;
        QVERIFY2(Database::openCentral(QStringLiteral("private-central"), &error), qPrintable(error));
        {
            // The braces end the CAdoConn's life before its connection is closed by name further
            // down; the print database below is handled the same way.
            CAdoConn central(QStringLiteral("private-central"));
            QVERIFY2(schema::createCentral(central, &error), qPrintable(error));  // every file written
        }
        QCOMPARE(permissionsOf(s.dataRoot), kFolder);
        QCOMPARE(permissionsOf(s.dataFolder() + "Server"), kFolder);
        for (const char* file : {"mirl.db", "dian.db", "yonghu.db", "duanxin.db", "zdq.db"})
            QCOMPARE(permissionsOf(s.dataFolder() + "Server/" + file), kFile);

        const QString print = s.printFolder() + QStringLiteral("print.db");
        QVERIFY2(Database::openSqliteFile(QStringLiteral("private-print"), print, &error), qPrintable(error));
        {
            CAdoConn printDb(QStringLiteral("private-print"));
            QVERIFY2(schema::createPrint(printDb, &error), qPrintable(error));
        }
        QCOMPARE(permissionsOf(s.printFolder()), kFolder);
        QCOMPARE(permissionsOf(print), kFile);
        Database::close(QStringLiteral("private-central"));
        Database::close(QStringLiteral("private-print"));

        // The source folder, its Data folder and the empty file get whatever modes the umask
        // leaves. The copy is therefore checked at all three levels: the top folder, the folder
        // inside it and the file.
        const QString source = dir.filePath("template");
        QVERIFY(QDir().mkpath(source + "/Data"));
        QFile f(source + "/Data/qtsys.db");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(CDataPan::CopyFolder(source, dir.filePath("copy")));
        QCOMPARE(permissionsOf(dir.filePath("copy")), kFolder);
        QCOMPARE(permissionsOf(dir.filePath("copy/Data")), kFolder);
        QCOMPARE(permissionsOf(dir.filePath("copy/Data/qtsys.db")), kFile);
    }
};

MIRL_TEST_MAIN(TestDesktopConventions)
#include "tst_desktopconventions.moc"
