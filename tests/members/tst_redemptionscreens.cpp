// The points redemption dialog and the redemption history as a person uses
// them: the member handed in, the checks before the exchange with their
// texts, Enter finding a card and never pressing "确定", the notice, the
// gift list emptied, the history's detail, void and period.
#include "MemberFixture.h"
#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/Twips.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "members/Redemption.h"
#include "members/ui/HyjifenChuliDlg.h"
#include "members/ui/HyjifenChuliMxView.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"
#include "sms/SmsNotice.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsFixture.h"
#include "support/Rows.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace memberfixture;
using namespace redemption;

namespace {
void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// Runs the dialog of `hyid` (0: none handed in) with `step` inside it.
int runRedemption(qint64 hyid, const std::function<void(CHyjifenChuliDlg*)>& step)
{
    // The step is registered before DoModal because DoModal does not return until the dialog
    // closes. Checks inside a step leave just the step when they fail, so values needed afterwards
    // are copied out to the caller.
    CHyjifenChuliDlg dlg;
    dlg.m_strHyid = hyid > 0 ? QString::number(hyid) : QString();
    dlg.m_bFound = hyid > 0 ? 1 : 0;
    uitest::whenOpen<CHyjifenChuliDlg>(step);
    return dlg.DoModal();
}
}

// The screens run against a real main frame, opened once for all tests, since the history opens as
// a view inside it. The store and its member with 100 points are made anew for each test.
class TestRedemptionScreens : public QObject {
    Q_OBJECT
    TestDb db;
    qint64 m_hyid = 0;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // An opener that does nothing, so that no page opens while the tests run.
        sms::setPageOpener([] {});
        showMainFrame();
    }
    void cleanupTestCase()
    {
        // The frame is closed while the database is still there, and the database is taken down
        // after it.
        if (CMainFrame* f = CMainFrame::instance())
            f->close();
        db.tearDown();
    }
    void init()
    {
        emptyStore();
        m_hyid = addMember({"H001", QStringLiteral("张三"), 100, "13900000001"});
        // The notice option is stored as 0, so the dialog opens with its box unticked.
        // redeemsWithTheNotice relies on that: one click must turn this row to 1.
        QVERIFY(testrows::add("shezhi", {{"lei", kSmsOptionGroup}, {"ming", kSmsOption}, {"canshu", 0}}, "sid") > 0);
    }

    void checksBeforeTheExchange_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("gift");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        // Each row breaks one condition and leaves the others in order, so exactly one message may
        // appear. The last row differs in its caption as well: asking for 101 of 100 points is
        // titled as an error, the rest as information.
        QTest::newRow("no member") << false << QStringLiteral("保温杯") << "10" << kNoMember << prompt::kInfo;
        QTest::newRow("no gift") << true << QString() << "10" << kNoGift << prompt::kInfo;
        QTest::newRow("no points") << true << QStringLiteral("保温杯") << "0" << kZeroPoints << prompt::kInfo;
        QTest::newRow("more than held") << true << QStringLiteral("保温杯") << "101" << kTooManyPoints << prompt::kError;
    }
    void checksBeforeTheExchange()
    {
        QFETCH(bool, member);
        QFETCH(QString, gift);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        ScriptedPrompter p;
        bool stayedOpen = false;
        QString remaining;
        runRedemption(member ? m_hyid : 0, [&](CHyjifenChuliDlg* d) {
            d->giftCombo()->setEditText(gift);
            d->redeemEdit()->setText(typed);
            // Read before OK is pressed, while the typed points are still under way. With 101
            // typed against 100 held the field shows -1, and the refusal comes with the button.
            remaining = d->remainingEdit()->text();
            d->okButton()->click();
            stayedOpen = d->isVisible();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(p.messages, QStringList{text});
        QCOMPARE(p.captions, QStringList{caption});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Warning});
        if (member)
            QCOMPARE(remaining, QString::number(100 - typed.toInt()));  // may be negative until OK refuses
        // A refused exchange leaves the balance whole, and the gift name typed into the box has
        // not been added to the gift table.
        QCOMPARE(points(m_hyid), qint64(100));
        QCOMPARE(count("dian.hyduihuan"), qint64(0));
    }

    void redeemsWithTheNotice()
    {
        smsfixture::account(1, 0, 0, 10);
        // The template's placeholders stand in braces, and the queued text further down shows what
        // each becomes: the name, the time, the points used, the gift and the points left.
        QVERIFY(testrows::add("dx_moban", {{"ming", sms::kTemplateRedemption},
                                           {"neirong", QStringLiteral("尊敬的{客户}:您于{时间}使用{兑换积分}积分兑换了{礼品},剩余积分{剩余积分}。")},
                                           {"xt", 1}},
                              "mbid") > 0);
        ScriptedPrompter p;
        const int result = runRedemption(m_hyid, [](CHyjifenChuliDlg* d) {
            QCOMPARE(d->cardEdit()->text(), QStringLiteral("H001"));
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("张三"));
            QCOMPARE(d->pointsEdit()->text(), QStringLiteral("100"));
            QVERIFY(!d->smsBox()->isChecked());
            d->smsBox()->click();  // stored at once
            uitest::typeText(d->giftCombo()->lineEdit(), QStringLiteral("保温杯"));
            // The field is selected first so that the typed figure replaces what stands there
            // instead of being added to it. Typing 100 against a balance of 100 then brings the
            // remaining points to 0.
            d->redeemEdit()->selectAll();
            uitest::typeText(d->redeemEdit(), QStringLiteral("100"));
            QCOMPARE(d->remainingEdit()->text(), QStringLiteral("0"));
            pressEnter(d->redeemEdit());  // Enter never records
            QVERIFY(d->isVisible());
            d->okButton()->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // Taken with value(0), which gives an empty text when no message came, so a missing
        // message fails the comparison and does not crash the test.
        QCOMPARE(p.messages.value(0), kDone);
        QCOMPARE(p.captions.value(0), prompt::kDoneInfo);
        QCOMPARE(points(m_hyid), qint64(0));
        QCOMPARE(logTexts(), QStringList{kLogText});
        QCOMPARE(count("dian.shezhi", "canshu=1"), qint64(1));
        const QStringList queued = smsfixture::queuedTexts();
        QCOMPARE(queued.size(), 1);
        // The phone number and the text are checked as one string, anchored at both ends so that
        // no placeholder can be left over. The time may be any, as it is the moment of the
        // exchange; the rest must match to the letter.
        QVERIFY2(QRegularExpression(QStringLiteral("^13900000001 尊敬的张三:您于\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"
                                                   "使用100积分兑换了保温杯,剩余积分0。$"))
                     .match(queued.value(0))
                     .hasMatch(),
                 qPrintable(queued.value(0)));
    }

    void redeemFromTheMemberList()
    {
        CHyxinxiView list;
        QVERIFY(list.frame()->RefreshGrid());
        // The row command acts on the list's current row, so one must be current before it runs.
        // The list holds a single member here, whose name the dialog then has to show.
        list.frame()->ensureCurrentRow();
        ScriptedPrompter p;
        uitest::whenOpen<CHyjifenChuliDlg>([](CHyjifenChuliDlg* d) {
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("张三"));
            d->giftCombo()->setEditText(QStringLiteral("保温杯"));
            d->redeemEdit()->setText("100");
            d->okButton()->click();
        });
        list.runRowCommand(membercommands::Row::Redeem);
        QCOMPARE(p.messages, QStringList{kDone});
        QCOMPARE(points(m_hyid), qint64(0));
        QCOMPARE(list.frame()->currentValue("jifen").toDouble(), 0.0);  // the list shows the new points
        QCOMPARE(logTexts(), QStringList{kLogText});
    }

    void enterFindsTheCard()
    {
        // The last argument makes this a void card. The lookup must still find it and show its 40
        // points, and the refusal waits until OK is pressed.
        addMember({"H009", QStringLiteral("王五"), 40, "", {}, 0, false});
        ScriptedPrompter p;
        runRedemption(0, [&](CHyjifenChuliDlg* d) {
            uitest::typeText(d->cardEdit(), "H009");
            pressEnter(d->cardEdit());
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("王五"));
            QCOMPARE(d->pointsEdit()->text(), QStringLiteral("40"));
            // The found number stays selected, so the next card typed or scanned replaces it.
            QCOMPARE(d->cardEdit()->selectedText(), QStringLiteral("H009"));
            d->giftCombo()->setEditText(QStringLiteral("雨伞"));
            // Gift and points are both in order, 10 out of 40, which leaves the void card as the
            // one ground for refusal.
            d->redeemEdit()->setText("10");
            d->noteEdit()->setFocus();
            pressEnter(d->noteEdit());
            QVERIFY(d->noteEdit()->toPlainText().isEmpty());  // no line break either
            d->okButton()->click();  // a void card is found, then refused
            QVERIFY(d->isVisible());
            QCOMPARE(p.messages, QStringList{kVoidCard});
            // A number that finds nothing must clear the name and points of the card before it. If
            // they stayed, the cashier would see one card's number beside another member's
            // details.
            d->cardEdit()->setText("NOPE");
            pressEnter(d->cardEdit());
            QVERIFY(d->nameEdit()->text().isEmpty());
            QCOMPARE(d->pointsEdit()->text(), QStringLiteral("0"));
        });
    }

    void refusedWithoutTheRight()
    {
        emptyStore(QStringLiteral("一般用户"));
        // The user holds a right to this function, but it is the one for printing. That must not
        // be enough: DoModal returns Rejected with the refusal text and without the dialog having
        // opened.
        grant(kFunction, rights::Print);
        ScriptedPrompter p;
        CHyjifenChuliDlg dlg;
        dlg.m_strHyid = QString::number(m_hyid);
        dlg.m_bFound = 1;
        QVERIFY(uitest::showsNoModal([&] { QCOMPARE(dlg.DoModal(), int(QDialog::Rejected)); }));
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
    }

    // From the history: the exchange shown read-only, voided, and then the
    // gift list may be emptied.
    void historyShowsVoidsAndClears()
    {
        CAdoConn conn;
        QString error;
        // Recorded through redeem() and not through the dialog, so that the test starts with a
        // known note and all 100 points spent.
        QCOMPARE(redeem(conn, {m_hyid, QStringLiteral("保温杯"), 100, QStringLiteral("备注一"), theApp.m_strYgid.toLongLong()},
                        nullptr, &error),
                 Outcome::Done);
        ScriptedPrompter p;
        // The exchange made above still uses the gift, so the first try at emptying the list is
        // refused. The same button works at the end of the test, after the void.
        runRedemption(m_hyid, [](CHyjifenChuliDlg* d) { d->clearButton()->click(); });
        QCOMPARE(p.messages, QStringList{kGiftsInUse});

        // From the member list's menu, after the period dialog.
        CHyxinxiView list;
        QVERIFY(list.frame()->RefreshGrid());
        list.frame()->ensureCurrentRow();
        // Registered before the command runs, because the period dialog opens inside the command
        // and holds it until it is answered.
        uitest::whenOpen<CXzsjdDlg>([](CXzsjdDlg* d) { d->accept(); });  // this month
        list.runRowCommand(membercommands::Row::RedeemHistory);
        // The cast gives null when the screen opened last is of another class, which the next
        // check turns into a failure before v is used.
        auto* v = qobject_cast<CHyjifenChuliMxView*>(ScreenRegistry::lastView());
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("会员积分处理明细"));  // its frame's tab
        QCOMPARE(v->memberLabel()->text(), QStringLiteral("会员:张三"));
        QVERIFY(v->periodLabel()->text().startsWith(QStringLiteral("查询时间段:从")));
        // The row count comes separately from the rows, so it has to be waited for before it is
        // compared.
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(1));

        // The history reuses the redemption dialog to show a stored exchange. The fields carry the
        // figures of that exchange, and both buttons that would write something are disabled.
        uitest::whenOpen<CHyjifenChuliDlg>([](CHyjifenChuliDlg* d) {
            QCOMPARE(d->giftCombo()->currentText(), QStringLiteral("保温杯"));
            QCOMPARE(d->redeemEdit()->text(), QStringLiteral("100"));
            QCOMPARE(d->remainingEdit()->text(), QStringLiteral("0"));
            QCOMPARE(d->noteEdit()->toPlainText(), QStringLiteral("备注一"));
            QVERIFY(!d->okButton()->isEnabled());
            QVERIFY(!d->clearButton()->isEnabled());
        });
        v->OnShowDetail();

        // The balance is moved from 0 to 7 between the exchange and its void. The void must add
        // 100 to what is there now, giving 107, where restoring the old balance would give 100.
        QVERIFY(CAdoConn().ExecuteSQL(Sql("UPDATE dian.hy SET jifen=7 WHERE userid=:userid")));
        p.clear();
        p.answerYes();
        v->OnVoid();
        QCOMPARE(p.questions, QStringList{kAskVoid});
        QCOMPARE(points(m_hyid), qint64(107));
        QVERIFY(v->frame()->waitForCount());
        QCOMPARE(v->frame()->pager().rowCount(), qint64(0));
        QCOMPARE(v->frame()->grid()->model()->rowCount(), 1);  // one blank row under the titles
        QCOMPARE(logTexts(), (QStringList{kLogText, kVoidLogText}));

        v->OnShowAll();
        QCOMPARE(v->periodLabel()->text(), kAllPeriods);
        p.clear();
        runRedemption(m_hyid, [](CHyjifenChuliDlg* d) { d->clearButton()->click(); });
        QCOMPARE(p.messages, QStringList{kGiftsCleared});
        QCOMPARE(p.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        QCOMPARE(count("dian.hyduihuan"), qint64(0));
        // The history view opened by the command lives in the main frame, which later tests share,
        // so it is closed here.
        CMainFrame::instance()->mdiArea()->closeAllSubWindows();
    }

    // Where an exchange's cells stand: texts as a plain grid has them, the
    // card type and the three points columns centred; each column as wide as
    // its form gives it in twips, on one line.
    void historyColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::addColumn<int>("twips");
        QTest::newRow("card number") << "bianhao" << "left" << 1500;
        QTest::newRow("card type") << "lei" << "centred" << 1200;
        QTest::newRow("gift") << "wupin" << "left" << 1500;
        QTest::newRow("points before") << "jifen1" << "centred" << 1000;
        QTest::newRow("points left") << "jifen3" << "centred" << 1000;
        QTest::newRow("time") << "shijian" << "left" << 1800;
    }
    void historyColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        QFETCH(int, twips);
        CAdoConn conn;
        QString error;
        QCOMPARE(redeem(conn, {m_hyid, QStringLiteral("保温杯"), 10, QString(), theApp.m_strYgid.toLongLong()}, nullptr, &error),
                 Outcome::Done);
        // The view takes its member from this request, so it must be filled in before the view is
        // constructed.
        theApp.m_reportRequest.hyid = m_hyid;
        CHyjifenChuliMxView v;
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), qint64(1));
        QCOMPARE(listlook::standing(v.frame(), 0, field), standing);
        const int section = v.frame()->sectionOf(field);
        // The expected width goes through the same twips conversion as the form's measures, so the
        // check does not depend on the screen's resolution.
        QCOMPARE(v.frame()->grid()->columnWidth(section), twips::pixels(twips));
        QVERIFY(uitest::holdsOnOneLine(v.frame()->grid(), section));
    }

    void voidNeedsTheRight()
    {
        CAdoConn conn;
        QString error;
        QCOMPARE(redeem(conn, {m_hyid, QStringLiteral("保温杯"), 10, QString(), theApp.m_strYgid.toLongLong()}, nullptr, &error),
                 Outcome::Done);
        // The level is lowered after the exchange is recorded, so the exchange itself is made
        // under the fixture's usual user. A printing right is enough to open the history and see
        // its row, but not to void it.
        theApp.m_strJibie = QStringLiteral("一般用户");
        grant(kHistoryFunction, rights::Print);
        theApp.m_reportRequest.hyid = m_hyid;
        CHyjifenChuliMxView v;
        QVERIFY(v.frame()->waitForCount());
        QCOMPARE(v.frame()->pager().rowCount(), qint64(1));
        ScriptedPrompter p;
        // Yes is prepared so that a question asked by mistake would be answered and the void would
        // go through. The empty question list and the 90 points left, 100 less 10, then show that
        // the refusal came first.
        p.answerYes();
        v.OnVoid();
        QCOMPARE(p.messages, QStringList{rights::kRefusal});
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(points(m_hyid), qint64(90));
    }
};

MIRL_TEST_MAIN(TestRedemptionScreens)
#include "tst_redemptionscreens.moc"
