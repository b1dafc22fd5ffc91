// The closing screens on a real X server, used as a person would: the
// closing dialog (the name typed, Enter on "扎帐", the question answered, the
// run followed by its progress window off the window thread, and the dialog
// gone at the end), the closing list, the initialisation dialog and the
// sign-in log, through clicks on their buttons and rows.
#include "desktop/XInput.h"
#include "documents/DocFixture.h"
#include "maintenance/ClosingFixture.h"
#include "maintenance/Closing.h"
#include "app/SessionLog.h"
#include "controls/ui/ListFrame.h"
#include "maintenance/ClosingList.h"
#include "maintenance/Initialisation.h"
#include "maintenance/ui/ChushihuaDlg.h"
#include "maintenance/ui/Daoru60Dlg.h"
#include "maintenance/ui/DlrizhiView.h"
#include "maintenance/ui/ZhazhangDlg.h"
#include "maintenance/ui/ZhazhangListDlg.h"
#include "data/AdoConn.h"
#include "app/MirlApp.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace docfixture;
using MakeDialog = std::function<QDialog*()>;
// QFETCH takes its values out of a QVariant, so the function type has to be known to the meta-type
// system. The macro stands at global scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(MakeDialog)

namespace {

// Takes the place of the desktop's own program for file URLs: QDesktopServices calls the handler
// by its slot name, so open has to stay a slot that takes one QUrl. It keeps local paths, which
// can be compared with a folder and a file name directly.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};
}

// The tests share one database, opened once for the whole run. Those that depend on its rows seed
// them first, as there is no init() to do it between tests.
class TestClosingScreen : public QObject {
    Q_OBJECT
    TestDb db;

    // 扎帐 on the dialog shown with the name filled in.
    static void closeNamed(CZhazhangDlg& dlg, const QString& name)
    {
        dlg.setName(name);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // OnOK is called directly, without X input, so no focus has to be awaited. Callers check
        // the dialog, the messages and the tables right after this returns, without waiting.
        dlg.OnOK();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }

    void closesFromTheDialog()
    {
        closingfixture::seed();
        ScriptedPrompter p;
        // Both answers are queued before anything is typed, because the questions come up while
        // the waits below run the event loop. Their order matters: kAskNew takes the yes, kDone
        // the no.
        p.answerYes();  // start the closing
        p.answerNo();   // do not open the viewer
        CZhazhangDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("m_editMing"));
        QVERIFY(dlg.findChild<QCheckBox*>(QStringLiteral("m_checkKeep"))->isChecked());
        QVERIFY(xinput::click(name));
        // Key presses go to whatever holds the focus, and the click reaches the dialog through the
        // event loop. Typing before the field has the focus could lose the first letters.
        QTRY_VERIFY(name->hasFocus());
        QVERIFY(xinput::type(QStringLiteral("2024-01")));
        // Return is sent once the whole name is in the field, so the closing cannot start with
        // half of it.
        QTRY_COMPARE(name->text(), QStringLiteral("2024-01"));
        QVERIFY(xinput::keys(QStringLiteral("Return")));
        // The closing works between Return and the dialog going away, so this wait gets 30 seconds
        // where QTRY_VERIFY would give up after 5.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
        QCOMPARE(p.questions, (QStringList{closing::kAskNew, closing::kDone}));
        QCOMPARE(p.messages, QStringList{});
        // A dialog that has gone does not prove that the period was closed, so the tables are
        // asked as well.
        QCOMPARE(text("SELECT wancheng FROM dian.zhazhanglist WHERE ming='2024-01'"), QStringLiteral("1"));
        QCOMPARE(docfixture::count("dian.kucun"), 0);
    }

    // Every wrapped text of these dialogs stands whole on the screen: its
    // box as high as its lines need at the width it has, also when the
    // dialog is made as small as it goes.
    void wrappedTextsStandWhole_data()
    {
        QTest::addColumn<MakeDialog>("make");
        // The rows hold functions that make a dialog, not dialogs: the data function runs before
        // the tests, and this way a dialog exists only while its own row is tested.
        QTest::newRow("扎帐") << MakeDialog([] { return new CZhazhangDlg; });
        QTest::newRow("系统初始化") << MakeDialog([] { return new CChushihuaDlg; });
    }
    void wrappedTextsStandWhole()
    {
        QFETCH(MakeDialog, make);
        std::unique_ptr<QDialog> dlg(make());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const auto whole = [&](const char* when) {
            int wrapped = 0;
            for (QLabel* l : dlg->findChildren<QLabel*>()) {
                // Labels on one line have no height that depends on their width, and hidden ones
                // may not have been laid out, so neither is measured.
                if (!l->wordWrap() || !l->isVisible())
                    continue;
                ++wrapped;
                // The height the text needs at the width the label has now. For instance, a text
                // that breaks into three lines of 16 pixels needs at least 48, and a label 32 high
                // would fail.
                const int needed = l->heightForWidth(l->width());
                QVERIFY2(l->height() >= needed, qPrintable(QStringLiteral("%1: %2 high for %3 (%4)")
                                                               .arg(QLatin1String(when)).arg(l->height()).arg(needed).arg(l->text())));
            }
            // Without a wrapped label the loop would pass having checked nothing.
            QVERIFY(wrapped > 0);
        };
        whole("opened");
        // A failed check inside the lambda returns from the lambda alone, so the test has to ask
        // whether it has already failed before going on.
        if (QTest::currentTestFailed())
            return;
        // The smallest size is the hard case: narrower labels break into more lines and need more
        // height. The resize may take effect later on a real X server, hence the wait before
        // measuring again.
        dlg->resize(dlg->minimumSize());
        QTRY_COMPARE(dlg->size(), dlg->minimumSize());
        whole("at its smallest");
    }

    // A refused name keeps the dialog open with what was typed.
    void aFinishedNameKeepsTheDialog()
    {
        closingfixture::seed();
        // The finished closing is written straight into the table, since the refusal is to come
        // from its row with wancheng=1 and no run is needed.
        QVERIFY(exec("INSERT INTO dian.zhazhanglist (userid, ming, wenjian, wancheng, moren) VALUES (1, '2024-01', 'x.db', 1, 0)"));
        ScriptedPrompter p;
        CZhazhangDlg dlg;
        closeNamed(dlg, QStringLiteral("2024-01"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(p.messages, QStringList{closing::kFinished});
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("m_editMing"))->text(), QStringLiteral("2024-01"));
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
    }

    // A run that cannot start, or cannot write its archive, keeps the dialog
    // and says why with the warning icon; the archive's own error comes first.
    void aRefusedRunWarns_data()
    {
        QTest::addColumn<bool>("archiveBlocked");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no store of this computer") << false << closing::kNoStore;
        QTest::newRow("archive folder not writable") << true << closing::kNoArchive;
    }
    void aRefusedRunWarns()
    {
        QFETCH(bool, archiveBlocked);
        QFETCH(QString, warning);
        closingfixture::seed();
        const QString folder = CAdoConnZhazhang::folder();
        // The chop drops the separator at the end of the folder's path: "/a/b/" becomes "/a/b",
        // whose parent "/a" is created here. The blocking file can then be made even if no archive
        // was ever written.
        QDir().mkpath(QFileInfo(folder.chopped(1)).absolutePath());
        // The folder has to go first, as a file cannot be created under the name of an existing
        // directory.
        QDir(folder).removeRecursively();
        QFile blocker(folder.chopped(1));  // a file where the folder should be
        if (archiveBlocked)
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        else
            theApp.m_strShibie = QStringLiteral("another-pc");
        // Runs on every way out from here, a failed check included, so that later tests find
        // neither the blocking file nor the other computer's name. Where no file was made, the
        // removal does nothing.
        const auto restore = qScopeGuard([&blocker] {
            blocker.remove();
            theApp.m_strShibie = kThisComputer;
        });
        ScriptedPrompter p;
        p.answerYes();  // start the closing
        CZhazhangDlg dlg;
        closeNamed(dlg, QStringLiteral("2024-01"));
        QVERIFY(dlg.isVisible());
        QVERIFY(!p.messages.isEmpty());
        QCOMPARE(p.messages.last(), warning);
        QCOMPARE(p.icons.last(), Prompter::Warning);
        // The blocked archive gives its own error and then the warning; the missing store gives
        // the warning alone. In both rows the warning is therefore the last message.
        QCOMPARE(p.messages.size(), archiveBlocked ? 2 : 1);
        if (archiveBlocked)
            QCOMPARE(p.icons.first(), Prompter::Error);
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
    }

    void theListTakesAClosingOff()
    {
        closingfixture::seed();
        QVERIFY(closing::run(QStringLiteral("2024-01"), true).ok);
        ScriptedPrompter p;
        p.answerYes();
        CZhazhangListDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.grid()->rowCount(), 1);
        QVERIFY(xinput::click(uitest::buttonOf(&dlg, QStringLiteral("删除账目"))));
        // The click is handled in the event loop, so the message is waited for. The question comes
        // before it and can be compared at once; the grid is waited for again, as it may be filled
        // anew after the message.
        QTRY_COMPARE(p.messages, QStringList{closinglist::kRemoved});
        QCOMPARE(p.questions, QStringList{closinglist::askRemove(QStringLiteral("2024-01"))});
        QTRY_COMPARE(dlg.grid()->rowCount(), 0);
    }

    void initialisationFromItsButton()
    {
        closingfixture::seed();
        int restarts = 0;
        // The hook is handed out by reference, so this assignment replaces it: the initialisation
        // counts a restart here and the test program keeps running.
        CChushihuaDlg::restart() = [&restarts] { ++restarts; };
        ScriptedPrompter p;
        p.answerYes();
        CChushihuaDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(xinput::click(uitest::buttonOf(&dlg, initialisation::kTitle)));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 30000);
        QCOMPARE(restarts, 1);
        QCOMPARE(p.messages, QStringList{initialisation::kDone});
        QCOMPARE(docfixture::count("dian.kaizhang"), 0);
    }

    // The import dialog typed into: a database missing, then a server that
    // refuses; the password typed is gone with the dialog.
    void theImportDialogTypedInto()
    {
        seedStore();
        ScriptedPrompter p;
        CDaoru60Dlg dlg;
        QString tried;
        // Replaces the connection to a server, so the test needs none. It notes the server and
        // password handed over, and the source it returns fails when tried: the comma expression
        // sets the error text and then yields false.
        dlg.makeSource = [&tried](const QString& server, const QString&, const QString&, const QString& password) {
            tried = server + QLatin1Char('/') + password;
            return olderimport::Source{[](const QString&, QString* error) { return *error = QStringLiteral("无法连接"), false; }, {}};
        };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(xinput::click(dlg.passwordEdit()));
        QTRY_VERIFY(dlg.passwordEdit()->hasFocus());
        QVERIFY(xinput::type(QStringLiteral("pw1")));
        QTRY_COMPARE(dlg.passwordEdit()->text(), QStringLiteral("pw1"));
        QVERIFY(xinput::keys(QStringLiteral("Return")));
        QTRY_COMPARE(p.messages, QStringList{olderimport::kNoDatabase});
        QVERIFY(xinput::click(dlg.databaseEdit()));
        QTRY_VERIFY(dlg.databaseEdit()->hasFocus());
        QVERIFY(xinput::type(QStringLiteral("tavrin6")));
        QTRY_COMPARE(dlg.databaseEdit()->text(), QStringLiteral("tavrin6"));
        QVERIFY(xinput::keys(QStringLiteral("Return")));
        // Messages add up over the life of the prompter, so the second attempt is seen as a second
        // entry after the first.
        QTRY_COMPARE(p.messages, (QStringList{olderimport::kNoDatabase, QStringLiteral("无法连接")}));
        // The test types no server, so "(local)" is what the dialog itself fills in; "pw1" shows
        // that the password survived the first refusal.
        QCOMPARE(tried, QStringLiteral("(local)/pw1"));
        QVERIFY(dlg.isVisible());
        QVERIFY(xinput::keys(QStringLiteral("Escape")));
        QTRY_VERIFY(!dlg.isVisible());
        // The dialog object still exists after Escape, which lets the test see that the field
        // itself was emptied.
        QVERIFY(dlg.passwordEdit()->text().isEmpty());
        QCOMPARE(docfixture::count("dian.kaizhang"), 1);
    }

    void theSignInLogOpensAFileOnADoubleClick()
    {
        seedStore();
        QVERIFY(exec(QStringLiteral("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) "
                                    "VALUES (1, 2, %1, '2015-03-02 08:00:00', '登录', '20150302080000.txt')")
                         .arg(ids().employee)));
        QDir().mkpath(CRizhi::folder());
        QFile f(CRizhi::folder() + "20150302080000.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        CDlrizhiView v;
        // Answers the choice of a period in place of a dialog, and is set before OnInitialUpdate.
        // March 2015 takes in the row added above, dated 2015-03-02.
        v.choosePeriod = [](dialect::Period* out, QString* caption) {
            *out = dialect::Period::month(2015, 3);
            *caption = QStringLiteral("查询时间段:2015年3月");
            return true;
        };
        QVERIFY(v.OnInitialUpdate());
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTableView* g = v.frame()->grid();
        QVERIFY(g->model()->rowCount() >= 1);
        const QRect cell = g->visualRect(g->model()->index(0, 2));
        // visualRect gives viewport coordinates, so the click is aimed at the viewport; measured
        // from the grid itself, the point would be off by the headers. The 2 asks for a double
        // click.
        QVERIFY(xinput::click(g->viewport(), 2, cell.center()));
        QTRY_COMPARE(opened.paths, QStringList{CRizhi::folder() + "20150302080000.txt"});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

MIRL_TEST_MAIN(TestClosingScreen)
#include "support/TestMain.h"
#include "tst_closingscreen.moc"
