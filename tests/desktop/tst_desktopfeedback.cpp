// On a real X server, with no browser and no program to open files: an
// export shows its wait box with "正在导出,请稍候..." over its screen while
// it writes, gone afterwards, and then names the saved file; F1, F5 and the
// SMS platform without their settings each say what is missing; a message
// box is wide enough for its caption; a dialog opens over the middle of the
// window it belongs to, also when the screen asking it is still being built.
#include "documents/DocFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/MessageBoxPrompter.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ExportRun.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/OwnerWindow.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/retail/CashDrawer.h"
#include "documents/ui/DanlinshouDlg.h"
#include "documents/ui/DraftListViews.h"
#include "members/ui/HyczMxView.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsTexts.h"
#include "sms/ui/DxptDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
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

    // A box's width leaves its caption room in a window manager's title bar,
    // however short its text: a message and a question.
    void messageBoxesFitTheirCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("question");
        QTest::newRow("提示信息") << prompt::kInfo << QStringLiteral("收款金额不足!") << false;
        QTest::newRow("报错信息") << prompt::kError << QStringLiteral("错误!") << false;
        QTest::newRow("询问信息") << prompt::kAsk << QStringLiteral("删除?") << true;
    }
    void messageBoxesFitTheirCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, question);
        MessageBoxPrompter boxes;
        int width = 0, needed = 0;
        QString title;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            width = box->width();
            title = box->windowTitle();
            needed = MessageBoxPrompter::captionWidth(title, box->font());
            box->done(0);
        });
        poll.start(20);
        if (question)
            boxes.ask(text, caption, false);
        else
            boxes.notify(text, caption, Prompter::Warning);
        QCOMPARE(title, caption);
        // The caption in a bold title font with an icon and three buttons beside it.
        QVERIFY(needed > QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide, %2 needed").arg(width).arg(needed)));
    }

    // A dialog opens over the middle of the window it belongs to: the period
    // asked by 会员充值消费明细 while it is being built (before it is on the
    // screen), a dialog without a parent, and one over a window on the screen.
    void dialogsOpenOverTheirOwner_data()
    {
        QTest::addColumn<QString>("asker");
        QTest::newRow("screen being built") << "screen";
        QTest::newRow("no parent") << "none";
        QTest::newRow("shown window") << "window";
    }
    void dialogsOpenOverTheirOwner()
    {
        QFETCH(QString, asker);
        ScriptedPrompter p;
        centreDialogsOnOwners();  // as the program sets itself up
        QMainWindow main;
        main.setGeometry(420, 260, 720, 480);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QRect seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* d = qobject_cast<CXzsjdDlg*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            poll.stop();
            seen = d->frameGeometry();
            d->reject();
        });
        poll.start(20);
        if (asker == QLatin1String("screen")) {
            CHyczMxView view;  // as its command builds it: the period first
            view.OnInitialUpdate();
        } else {
            askPeriod(asker == QLatin1String("window") ? &main : nullptr);
        }
        QVERIFY(seen.isValid());
        // Qt leaves room for a title bar it guesses at: a few dozen pixels.
        const QPoint off = seen.center() - main.frameGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 48 && qAbs(off.y()) <= 48,
                 qPrintable(QStringLiteral("at %1,%2, the window's middle %3,%4")
                                .arg(seen.center().x()).arg(seen.center().y())
                                .arg(main.frameGeometry().center().x()).arg(main.frameGeometry().center().y())));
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
