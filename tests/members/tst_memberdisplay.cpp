// The member screens on a real X server, used as a person uses them: keys
// and clicks through the X server into the card type dialog over its list
// and into the member dialog over the member list, and the member menu from
// the keyboard.
#include "controls/ui/ListFrame.h"
#include "desktop/XInput.h"
#include "documents/DocFixture.h"
#include "members/TopUp.h"
#include "members/ui/HyczDlg.h"
#include "members/ui/HyleiDlg.h"
#include "members/ui/HyleiView.h"
#include "members/ui/HyxinxiDlg.h"
#include "members/ui/HyxinxiView.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
using uitest::activeModal;
}  // namespace

// Each test queues its script before it opens a modal dialog, because the call that opens it does
// not return until the dialog closes. The script then runs inside the dialog's own event loop.
class TestMemberDisplay : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Seeds again before every test, so the row counts below do not depend on what an earlier test
    // added.
    void init() { docfixture::seedStore(); }

    void cardTypesTypedIntoTheDialog()
    {
        ScriptedPrompter sp;
        CHyleiView list;
        list.resize(900, 600);
        QVERIFY(uitest::showActive(&list));
        QStringList seen;
        // Queued before the button is clicked: click() stays in the dialog's event loop until it
        // closes, so nothing after it could do the typing.
        QTimer::singleShot(0, this, [&] {
            auto* d = activeModal<CHyleiDlg>();
            QVERIFY(d);
            // A failed QVERIFY returns from this lambda only. Without the guard the dialog would
            // stay open and the click() that opened it would never return.
            auto finish = qScopeGuard([&] { d->reject(); });
            QVERIFY(xinput::click(d->nameEdit()));
            QVERIFY(xinput::type(QStringLiteral("银卡")));
            QVERIFY(xinput::keys("Return"));  // 保存, and the dialog stays for the next type
            // The emptied name field is the sign that the type was saved. The next name is typed
            // without a click, so the focus has to be back in that field too.
            QVERIFY(QTest::qWaitFor([&] { return d->nameEdit()->text().isEmpty(); }));
            QVERIFY(xinput::type(QStringLiteral("钻石卡")));
            QVERIFY(xinput::click(d->pointsBox()));
            QVERIFY(xinput::click(d->unitEdit()));
            // Selects what the field holds, so that the 10 replaces it and is not added to it.
            QVERIFY(xinput::keys("ctrl+a"));
            QVERIFY(xinput::type(QStringLiteral("10")));
            // A unit of 10 must give the ratio 1/10, shown with two decimals. On a timeout the
            // guard closes the dialog and seen stays empty, so the comparison after the click
            // fails as well.
            if (!testwait::until(QStringLiteral("the points ratio 0.10"),
                                 [&] { return d->ratioEdit()->text() == QLatin1String("0.10"); }, 2000))
                return;
            seen << d->ratioEdit()->text();
            QVERIFY(xinput::keys("Return"));
            QVERIFY(QTest::qWaitFor([&] { return d->nameEdit()->text().isEmpty(); }));
            QVERIFY(xinput::keys("Escape"));  // Esc closes this dialog
            QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }));
            // The dialog has closed by itself, so the guard must not reject it again.
            finish.dismiss();
        });
        uitest::buttonOf(&list, QStringLiteral("添加类型"))->click();
        // Two types were added to the one in the seeded store. QTRY keeps looking, as the list may
        // fill a little later.
        QTRY_COMPARE(list.frame()->grid()->model()->rowCount(), 3);
        QCOMPARE(seen, QStringList{"0.10"});
        QVERIFY(sp.messages.isEmpty());
    }

    void aMemberTypedIntoTheDialogAndItsMenu()
    {
        ScriptedPrompter sp;
        CHyxinxiView list;
        list.resize(1000, 700);
        QVERIFY(uitest::showActive(&list));
        QStringList seen;
        // The same pattern as for the card types: the script waits in the queue until the dialog's
        // event loop runs it.
        QTimer::singleShot(0, this, [&] {
            auto* d = activeModal<CHyxinxiDlg>();
            QVERIFY(d);
            auto finish = qScopeGuard([&] { d->reject(); });
            QVERIFY(xinput::click(d->edit("bianhao")));
            QVERIFY(xinput::type(QStringLiteral("V100")));
            QVERIFY(xinput::keys("Return"));  // Enter moves on to the card type
            // Noted rather than checked on the spot, so the script goes on and the three
            // observations are compared together at the end.
            seen << (QApplication::focusWidget() == d->cardTypeCombo() ? "type" : "elsewhere");
            QVERIFY(xinput::click(d->edit("ming")));
            QVERIFY(xinput::type(QStringLiteral("张三")));
            // The initials follow the name while it is typed: 张三 gives ZS with no further key.
            seen << d->edit("pinyin")->text();
            QVERIFY(xinput::click(d->edit("dianhua")));
            QVERIFY(xinput::type(QStringLiteral("13912345678")));
            QVERIFY(xinput::keys("Escape"));  // Esc does not close it
            // That nothing happens cannot be waited for, so the dialog gets a fixed 100 ms in
            // which it could have closed.
            QTest::qWait(100);
            seen << (d->isVisible() ? "open" : "closed");
            QVERIFY(xinput::click(uitest::buttonOf(d, QStringLiteral("确定"))));
            // 确定 saves and empties the form but leaves the dialog open for the next member; only
            // 取消 then closes it.
            QVERIFY(QTest::qWaitFor([&] { return d->edit("bianhao")->text().isEmpty(); }));
            QVERIFY(xinput::click(uitest::buttonOf(d, QStringLiteral("取消"))));
            QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }));
            finish.dismiss();
        });
        uitest::buttonOf(&list, QStringLiteral("添加会员"))->click();
        // The seeded store has two members and this one makes three.
        QTRY_COMPARE(list.frame()->pager().rowCount(), 3);
        QCOMPARE(seen, (QStringList{"type", "ZS", "open"}));
        QVERIFY(sp.messages.isEmpty());
        // The member menu from the keyboard, over the current row.
        QVERIFY(xinput::click(list.frame()->grid()));
        // The key goes to the widget with the focus; the click just before gives that to the grid.
        QVERIFY(xinput::keys("Menu"));
        QTRY_VERIFY(list.rowMenu()->isVisible());
        QVERIFY(xinput::keys("Escape"));
        QTRY_VERIFY(!list.rowMenu()->isVisible());
    }

    // Here the test itself owns the dialog and runs it with DoModal(), which blocks until the
    // queued script has closed it.
    void aTopUpTypedIntoItsDialog()
    {
        ScriptedPrompter sp;  // the receipt question answered no
        CHyczDlg dlg;
        QTimer::singleShot(0, this, [&] {
            auto* d = activeModal<CHyczDlg>();
            QVERIFY(d);
            auto finish = qScopeGuard([&] { d->reject(); });
            QVERIFY(xinput::click(d->cardEdit()));
            QVERIFY(xinput::type(QStringLiteral("V001")));
            QVERIFY(xinput::keys("Return"));
            // Return in the card field looks the card up. The holder's name shows that the lookup
            // is done, and the amounts are entered only after that.
            QVERIFY(QTest::qWaitFor([&] { return d->holderLabel()->text() == QStringLiteral("李四"); }));
            QVERIFY(xinput::click(d->cashEdit()));  // the click selects the 0
            QVERIFY(xinput::type(QStringLiteral("100")));
            // The credited amount follows the cash without being typed.
            QVERIFY(QTest::qWaitFor([&] { return d->creditedEdit()->text() == QLatin1String("100"); }));
            QVERIFY(xinput::keys("Return"));  // Enter does not post
            QTest::qWait(100);
            // Posting moves money, so a stray Return in an amount field must leave the dialog
            // open. Only the button posts.
            QVERIFY(d->isVisible());
            QVERIFY(xinput::click(d->okButton()));
            QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }));
            finish.dismiss();
        });
        // Accepted proves that the dialog closed by posting; had the guard rejected it, this
        // comparison would fail instead of the test hanging.
        QCOMPARE(dlg.DoModal(), int(QDialog::Accepted));
        QCOMPARE(dlg.balanceAfter(), docfixture::kStoredValue + 100);
        // Exactly one question, so the Return before the click did not lead to a second posting.
        QCOMPARE(sp.questions, QStringList{topup::kAskReceipt});
    }
};

MIRL_TEST_MAIN(TestMemberDisplay)
#include "tst_memberdisplay.moc"
