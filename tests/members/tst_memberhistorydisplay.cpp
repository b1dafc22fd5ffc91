// The member screens on a real X server, driven as a person would: the
// redemption dialog found by a typed card and Return, recorded by a click
// after Return pressed nothing; the birthday prompt's box and "查看"; the
// purchase history from the menu, its period taken with Return and its
// query dialog's holder typed.
#include "../desktop/XInput.h"
#include "MemberFixture.h"
#include "app/Commands.h"
#include "app/PromptSwitch.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "members/Birthdays.h"
#include "members/Redemption.h"
#include "members/ui/BirthdayReminder.h"
#include "members/ui/HyjifenChuliDlg.h"
#include "members/ui/HyxfCxDlg.h"
#include "members/ui/HyxfmxView.h"
#include "members/ui/SrtxDlg.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace memberfixture;

namespace {
// Runs `act` once a modal dialog of class T is the active window, and
// closes the dialog should `act` leave it open.
template <class T>
void onceActive(QObject* owner, const std::function<void(T*)>& act)
{
    // act is copied into the callback because onceActive() returns before the dialog is there.
    // Whatever act itself captures by reference must still live when the dialog opens, so the
    // tests open it in the same function.
    uitest::whenActive<T>(owner, [act](T* d) {
        act(d);
        // A failed check inside act returns from act only. Closing the dialog here lets the
        // blocked caller go on and report the failure.
        if (d->isVisible())
            d->reject();
    });
}
}

// The store is filled once and there is no init(), so the tests share one member and run in the
// order they are declared. The redemption leaves H001 with 70 points for those after it.
class TestMemberHistoryDisplay : public QObject {
    Q_OBJECT
    TestDb db;
    // One main frame serves all the tests: it is the parent of the dialogs and holds the window of
    // the purchase history.
    CMainFrame* frame = nullptr;
    qint64 m_hyid = 0;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        emptyStore();
        frame = showMainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // The pattern puts today's month and day behind a fixed year: on 5 March it gives
        // 1990-03-05. The birthday prompt therefore has someone to show on whatever day the test
        // runs. The 100 is the points balance.
        m_hyid = addMember({"H001", QStringLiteral("王小明"), 100, "13900000001", QDate::currentDate().toString("1990-MM-dd")});
    }
    void cleanupTestCase()
    {
        frame->mdiArea()->closeAllSubWindows();
        // Must exist before close(), which asks its question at once; with nobody to answer it the
        // cleanup could not finish.
        ScriptedPrompter p;  // "确定要退出系统吗?" answered No
        frame->close();
        db.tearDown();
    }

    void redeemByKeysAndClicks()
    {
        ScriptedPrompter p;
        // Set inside the script and checked after DoModal(). It starts false, so a script that
        // stopped early fails the test too.
        bool stayedOnReturn = false;
        // Registered before DoModal() is called, since that call blocks until the dialog has
        // closed.
        onceActive<CHyjifenChuliDlg>(this, [&](CHyjifenChuliDlg* d) {
            QVERIFY(xinput::click(d->cardEdit()));
            QVERIFY(xinput::type("H001"));
            QVERIFY(xinput::keys("Return"));
            // Return looks up the card; the name shows that the member is loaded before any points
            // are entered.
            QTRY_COMPARE(d->nameEdit()->text(), QStringLiteral("王小明"));
            // The gift is typed as free text into the combo box's own line edit, with no entry
            // picked from the list.
            QVERIFY(xinput::click(d->giftCombo()->lineEdit()));
            QVERIFY(xinput::type(QStringLiteral("保温杯")));
            QVERIFY(xinput::click(d->redeemEdit()));
            QVERIFY(xinput::keys("ctrl+a"));
            QVERIFY(xinput::type("30"));
            // 100 points less the 30 typed. This is only the dialog's preview; the stored figure
            // is checked after it has closed.
            QTRY_COMPARE(d->remainingEdit()->text(), QStringLiteral("70"));
            QVERIFY(xinput::keys("Return"));
            // A dialog that stays open gives no signal to wait for, so it gets a fixed 200 ms in
            // which Return could have closed it.
            QTest::qWait(200);
            stayedOnReturn = d->isVisible();
            QVERIFY(xinput::click(d->okButton()));
            QTRY_VERIFY(!d->isVisible());
        });
        CHyjifenChuliDlg dlg(frame);
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        QVERIFY(stayedOnReturn);
        QCOMPARE(p.messages, QStringList{redemption::kDone});
        QCOMPARE(points(m_hyid), qint64(70));
    }

    void birthdayPromptByClicks()
    {
        CAdoConn conn;
        QString error;
        // The rule asks for birthdays that fall today, which matches the date of birth chosen in
        // initTestCase().
        QVERIFY(birthdays::saveRule(conn, {birthdays::kToday, 0}, &error));
        // The switch needs its row first, so that ticking the box has something to change and the
        // value can be read back.
        QVERIFY(promptswitch::ensureRow(conn, birthdays::kPromptKind));
        BirthdayReminder reminder(frame);
        int refreshed = 0;
        // Takes the place of the real list: it only counts how often the reminder asks for a
        // refresh.
        reminder.apply = [&](const ListFilter&) { ++refreshed; };
        onceActive<CSrtxDlg>(this, [&](CSrtxDlg* d) {
            QVERIFY(xinput::click(d->noMoreBox()));
            // The box takes effect on the click itself. The value is already stored while the
            // dialog is still open, whichever button closes it.
            QTRY_COMPARE(promptswitch::caozuo(conn, birthdays::kPromptKind), 1);
            QVERIFY(xinput::click(d->viewButton()));
            QTRY_VERIFY(!d->isVisible());
        });
        // Shows the prompt and returns once it is closed, so the count can be compared directly.
        // 查看 must ask for one refresh and leave a condition for the list.
        reminder.check();
        QCOMPARE(refreshed, 1);
        QVERIFY(!reminder.condition().isEmpty());
    }

    void purchaseHistoryFromTheMenu()
    {
        // The category, the goods and the payment method come first because the sale row below
        // needs their ids.
        const qint64 leiid = testrows::add("lei", {{"jishu", 1}, {"suoyin", 0}, {"lei", "x"}, {"quan", " x"}}, "leiid");
        const qint64 spid = testrows::add("shangpin", {{"spming", QStringLiteral("绿茶")}, {"leiid", leiid}}, "spid");
        const qint64 fsid = testrows::add("spxsfangshi", {{"fangshi", QStringLiteral("现金")}}, "fsid");
        // The sale is dated now so that it lies within the period the dialog offers, which the
        // test accepts unchanged.
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
        QVERIFY(testrows::add("spxsmingxi", {{"spid", spid}, {"lei", QStringLiteral("零售单")}, {"bianhao", "LS-1"},
                                             {"hyid", m_hyid}, {"fsid", fsid}, {"jine", 12}, {"hong", 0},
                                             {"shijian", now}, {"beizhu", ""}},
                              "xsmxid")
                > 0);
        // Opening the screen asks for a period first, so the Return has to be arranged before
        // open() is called.
        onceActive<CXzsjdDlg>(this, [](CXzsjdDlg*) { QVERIFY(xinput::keys("Return")); });
        QVERIFY(ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenHyxfmx)));
        auto* v = qobject_cast<CHyxfmxView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        // Its tab is named, not "(无标题)".
        QCOMPARE(frame->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("会员消费明细"));
        QTRY_COMPARE(v->frame()->pager().rowCount(), qint64(1));

        // Set up before the query button is clicked, for the same reason as the period dialog.
        onceActive<CHyxfCxDlg>(this, [](CHyxfCxDlg* d) {
            QVERIFY(xinput::click(d->holderEdit()));
            // The holder is searched by initials: WXM stands for 王小明.
            QVERIFY(xinput::type("WXM"));
            QVERIFY(xinput::keys("Return"));
            QTRY_VERIFY(!d->isVisible());
        });
        QPushButton* query = uitest::buttonOf(v, QStringLiteral("查询条件"));
        QVERIFY(query);
        QVERIFY(xinput::click(query));
        // The label repeats the text as it was typed, not the name of the member it found.
        QTRY_COMPARE(v->memberLabel()->text(), QStringLiteral("会员:WXM"));
        // The count was 1 before the query as well. Without this wait the comparison below could
        // pass on the old number.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(1));
    }
};

MIRL_TEST_MAIN(TestMemberHistoryDisplay)
#include "tst_memberhistorydisplay.moc"
