// On a real X server, with no browser and no program to open files: an
// export shows its wait box with "正在导出,请稍候..." over its screen while
// it writes, gone afterwards, and then names the saved file; F1, F5 and the
// SMS platform without their settings each say what is missing.
#include "documents/DocFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ExportRun.h"
#include "controls/ui/ListFrame.h"
#include "documents/retail/CashDrawer.h"
#include "documents/ui/DanlinshouDlg.h"
#include "documents/ui/DraftListViews.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsTexts.h"
#include "sms/ui/DxptDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;

namespace {
// Records every wait box the moment it is shown: its line, whether it is on
// the screen, and where.
class WaitBoxWatch : public QObject {
public:
    QStringList texts;
    QList<QRect> places;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* box = qobject_cast<QProgressDialog*>(o); box && box->isWindow()) {
                texts << box->labelText();
                places << box->frameGeometry();
            }
        return false;
    }
};

bool anyWaitBoxShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            return true;
    return false;
}
}

class TestDesktopFeedback : public QObject {
    Q_OBJECT
    TestDb db;
    QTemporaryDir m_noPrograms;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qputenv("PATH", QFile::encodeName(m_noPrograms.path()));
        openDatabase(db);
    }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    void exportShowsItsWaitBoxThenThePath()
    {
        // Enough drafts that the workbook takes a moment to write.
        for (int i = 0; i < 2000; ++i)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.caogao (userid, bianhao, lei, dwid, ckid, jine, ygid2, shijian, beizhu) "
                                        "VALUES (1, 'XS-D%1', '销售单', 0, 0, 1, 0, '2024-05-01 10:00:00', '')")
                             .arg(i)));
        MessageBoxPrompter boxes;
        ScriptedPrompter p;
        p.showWaitsWith = &boxes;
        WaitBoxWatch watch;
        qApp->installEventFilter(&watch);
        CDanjuCaogaoView v;
        v.resize(900, 600);
        v.move(300, 200);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        watch.texts.clear();
        watch.places.clear();

        const QString path = v.frame()->OnExportExcel();
        qApp->removeEventFilter(&watch);
        QVERIFY(!path.isEmpty());
        QCOMPARE(watch.texts, QStringList{prompt::kExporting});
        // Over the middle of the list's window, and gone once the file is written.
        QVERIFY(v.frameGeometry().contains(watch.places.first().center()));
        QVERIFY(!anyWaitBoxShown());
        QCOMPARE(p.messages, QStringList{kExportedTo + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())});
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void commandsWithoutTheirSettingsSaySo()
    {
        ScriptedPrompter p;
        registerShellCommands();
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOnlineHelp)));
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.messages.first().contains(QStringLiteral("web/help")), qPrintable(p.messages.first()));

        p.clear();
        theApp.m_settings.setValue(cashdrawer::kProgramKey, QString());
        CDanlinshouDlg counter;
        counter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&counter));
        QPushButton* drawer = nullptr;
        for (QPushButton* b : counter.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("开钱箱(F5)"))
                drawer = b;
        QVERIFY(drawer);
        QTest::mouseClick(drawer, Qt::LeftButton);
        QCOMPARE(p.messages, QStringList{cashdrawer::kNoProgram});
        p.clear();
        theApp.m_settings.setValue(cashdrawer::kProgramKey, QStringLiteral("/nonexistent/open-drawer"));
        QTest::mouseClick(drawer, Qt::LeftButton);
        QCOMPARE(p.messages, QStringList{cashdrawer::kNotStarted + QStringLiteral("/nonexistent/open-drawer")});
        theApp.m_settings.setValue(cashdrawer::kProgramKey, QString());
        counter.hide();

        p.clear();
        theApp.m_settings.setValue(sms::kPlatformSetting, QString());
        CDxptDlg platform;
        QVERIFY(!platform.DoModal());
        QCOMPARE(p.messages, QStringList{smstexts::kNoPlatformAddress});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Warning});
    }
};

MIRL_TEST_MAIN(TestDesktopFeedback)
#include "tst_desktopfeedback.moc"
