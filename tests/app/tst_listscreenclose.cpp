// The "×" of every list screen, opened from its command in the main window
// as a person opens it: a click on it closes the screen's child frame.
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "masterdata/Books.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest>

class TestListScreenClose : public QObject {
    Q_OBJECT
    TestDb db;
    // Null until initTestCase has made the window; cleanupTestCase tests for that, so a setup that
    // stops early can still be cleaned up.
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The reports close themselves before the books are open.
        QVERIFY(testrows::add("kaizhang", {{"kai", books::kOpenMark}}, "id") > 0);
        // The user and the administrator level are in place before the main window is made and
        // before any screen is opened.
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = level::kAdmin;
        frame = showMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }
    void cleanupTestCase()
    {
        if (frame) {
            // A question asked while the main window closes is answered with yes, as nobody is
            // there to answer it. The database goes last, after the window that uses it.
            ScriptedPrompter yes;
            yes.answerYes();
            frame->close();
        }
        db.tearDown();
    }

    void closesOnItsCross_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("单据流水") << QString::fromLatin1(cmd::OnOpenDanLiushui);
        QTest::newRow("零售单据结存") << QString::fromLatin1(cmd::OnOpenDanlinshouJc);
        QTest::newRow("会员充值消费明细") << QString::fromLatin1(cmd::OnOpenHyczMx);
        QTest::newRow("单据草稿") << QString::fromLatin1(cmd::OnOpenDanjuCaogao);
        QTest::newRow("单据模板") << QString::fromLatin1(cmd::OnOpenDanjuMoban);
        QTest::newRow("会员积分处理明细") << QString::fromLatin1(cmd::OpenHyjifenChuliMxView);
        QTest::newRow("会员消费明细") << QString::fromLatin1(cmd::OnOpenHyxfmx);
        QTest::newRow("仓库信息") << QString::fromLatin1(cmd::OnOpenCangku);
        QTest::newRow("商品信息") << QString::fromLatin1(cmd::OnOpenShangpin);
        QTest::newRow("库存状况") << QString::fromLatin1(cmd::OnOpenKucun);
        QTest::newRow("商品销售状况") << QString::fromLatin1(cmd::OnOpenSpxs);
        QTest::newRow("期初库存") << QString::fromLatin1(cmd::OnOpenQcKucun);
        QTest::newRow("期初应收应付") << QString::fromLatin1(cmd::OnOpenQcdanwei);
        QTest::newRow("进货订单查询") << QString::fromLatin1(cmd::OnOpenDingdanJin);
        QTest::newRow("用户登录日志") << QString::fromLatin1(cmd::OnOpenDlrizhi);
        QTest::newRow("财务明细账本") << QString::fromLatin1(cmd::OnOpenCwMingxiList);
    }
    void closesOnItsCross()
    {
        QFETCH(QString, command);
        ScriptedPrompter prompts;
        // A period question the screen asks as it opens takes this month;
        // any other dialog is cancelled.
        QTimer answer;
        // A modal dialog runs its own event loop, so the call that opened the screen does not
        // return until the dialog ends. The timer still fires inside that loop and ends it from
        // there. With no dialog up, both casts give null and the tick does nothing.
        connect(&answer, &QTimer::timeout, this, [] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (auto* period = qobject_cast<CXzsjdDlg*>(modal))
                period->accept();
            else if (modal)
                modal->reject();
        });
        answer.start(20);
        // Counted afresh for each row, so the checks look for one frame more and then one frame
        // fewer, whatever else is open in the main window.
        const int before = int(frame->mdiArea()->subWindowList().size());
        QVERIFY(ScreenRegistry::open(command));
        // A QPointer turns null when its widget is deleted. That is how the checks after the click
        // can tell a closed and deleted view from one that is merely hidden.
        QPointer<QWidget> view = ScreenRegistry::lastView();
        QVERIFY(view);
        QTest::qWait(100);  // the questions asked once the frame shows
        QVERIFY(view);
        QPointer<QMdiSubWindow> child = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        QVERIFY(child);
        QCOMPARE(int(frame->mdiArea()->subWindowList().size()), before + 1);
        auto* list = view->findChild<CListFrame*>();
        QVERIFY(list);
        QVERIFY(list->closeButton()->isVisible());

        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
        // Deletions put off with deleteLater are carried out here at once; otherwise the two
        // pointers could still be set when they are tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        answer.stop();
        QVERIFY(!child);
        QVERIFY(!view);
        QCOMPARE(int(frame->mdiArea()->subWindowList().size()), before);
    }
};

MIRL_TEST_MAIN(TestListScreenClose)
#include "tst_listscreenclose.moc"
