// The birthday reminder as the member list runs it: the rule dialog with its
// checks, the prompt's three messages with their counts, "查看" leaving the
// condition and "取消"/"设置" clearing it, "下次不再提示" stored at once, the
// opening without a rule and the button's note when nobody matched.
#include "MemberFixture.h"
#include "app/PromptSwitch.h"
#include "members/Birthdays.h"
#include "app/Commands.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "members/ui/BirthdayReminder.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"
#include "members/ui/HyshengriDlg.h"
#include "members/ui/SrtxDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace memberfixture;
using namespace birthdays;

namespace {
// The tests read the stored switch through this: 0 lets the prompt come at opening, 1 keeps it
// away.
int promptRow()
{
    CAdoConn conn;
    return promptswitch::caozuo(conn, kPromptKind);
}

void saveTheRule(const Rule& r)
{
    CAdoConn conn;
    QString error;
    // QVERIFY2 leaves only this helper when it fails. The failure is recorded, but the calling
    // test runs on without its rule.
    QVERIFY2(saveRule(conn, r, &error), qPrintable(error));
}

// The reminder of a list whose refreshes are counted, with the prompt scripted.
struct ListStandIn {
    BirthdayReminder reminder;
    QStringList prompts;
    QList<bool> answers;  // "查看" for each prompt, in turn (none: 取消)
    int refreshes = 0;
    ListFilter shown;

    ListStandIn()
    {
        reminder.showPrompt = [this](const QString& text) {
            prompts << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        // An empty filter also counts as a refresh, because that is how the reminder asks for the
        // whole list again.
        reminder.apply = [this](const ListFilter& f) {
            shown = f;
            ++refreshes;
        };
    }
};
}

class TestBirthdayScreens : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // The main frame comes up before any test because the screens opened later are closed
        // through its MDI area.
        showMainFrame();
    }
    void cleanupTestCase()
    {
        setTodayForTests({});
        if (CMainFrame* f = CMainFrame::instance()) {
            f->mdiArea()->closeAllSubWindows();
            // The scripted prompter is in place while the frame closes, so that a message raised
            // by closing cannot hold up the run waiting for a user.
            ScriptedPrompter p;
            f->close();
        }
        db.tearDown();
    }
    void init()
    {
        emptyStore();
        // Seen from 28 December 2026, S1 is today, S2 two days ahead, S3 five days ahead, S4 two
        // days back, and S5 is outside every window used here. emptyStore() has to run first,
        // since it clears the members.
        setTodayForTests(QDate(2026, 12, 28));
        addMember({"S1", QStringLiteral("今天"), 0, "", QStringLiteral("1990-12-28")});
        addMember({"S2", QStringLiteral("后天"), 0, "", QStringLiteral("1991-12-30")});
        addMember({"S3", QStringLiteral("新年"), 0, "", QStringLiteral("1992-01-02")});
        addMember({"S4", QStringLiteral("前天"), 0, "", QStringLiteral("1993-12-26")});
        addMember({"S5", QStringLiteral("夏天"), 0, "", QStringLiteral("1993-07-01")});
    }

    void promptCountsAndNarrows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("view");
        QTest::addColumn<QString>("text");
        // The counts follow from init(): 7 days forward take in S1, S2 and S3, today only S1, and
        // 2 days back S1 and S4.
        QTest::newRow("前 7, 查看") << kBefore << 7 << true << QStringLiteral("7天以内有3名会员即将过生日!");
        QTest::newRow("当天, 查看") << kToday << 0 << true << QStringLiteral("今天有1名会员过生日!");
        QTest::newRow("后 2, 取消") << kAfter << 2 << false << QStringLiteral("有2名会员在不到2天前过生日!");
    }
    void promptCountsAndNarrows()
    {
        QFETCH(QString, kind);
        QFETCH(int, days);
        QFETCH(bool, view);
        QFETCH(QString, text);
        saveTheRule({kind, days});
        ListStandIn list;
        list.answers << view;
        list.reminder.check();
        QCOMPARE(list.prompts, QStringList{text});
        // Either answer refreshes the list exactly once. "查看" hands over the window's condition,
        // "取消" an empty filter.
        QCOMPARE(list.refreshes, 1);
        QCOMPARE(list.shown.isEmpty(), !view);
        QVERIFY(list.reminder.shownWithMembers());
        if (view) {
            CAdoConn conn;
            // Only the rows answered with "查看" get here, and their texts name 3 members or 1, so
            // the expected count is read from the text.
            QCOMPARE(count(conn, list.shown), qint64(text.contains(QStringLiteral("3名")) ? 3 : 1));
        }
    }

    void theListsSearchNarrowsTheCount()
    {
        saveTheRule({kBefore, 7});
        ListStandIn list;
        CAdoConn conn;
        // countWith takes the place of the reminder's own count and joins the list's search to the
        // window's condition. With S3 searched away, S1 and S2 remain of the three members.
        list.reminder.countWith = [&](const ListFilter& f) {
            ListFilter search;
            search.where = QStringLiteral("a.bianhao<>'S3'");
            return count(conn, f, search);
        };
        list.reminder.check();
        QCOMPARE(list.prompts, QStringList{QStringLiteral("7天以内有2名会员即将过生日!")});
    }

    void noMemberNoPromptButTheButtonsNote()
    {
        saveTheRule({kAfter, 0});
        // No member of the store has a birthday on 3 March, so the check finds nobody.
        setTodayForTests(QDate(2026, 3, 3));
        ListStandIn list;
        list.reminder.check();
        QVERIFY(list.prompts.isEmpty());
        QCOMPARE(list.refreshes, 0);
        // The same empty result is silent in check() but answered with a note after the button,
        // because there a user is waiting for a reply. The list is not refreshed in either case.
        list.reminder.onButton();
        QCOMPARE(list.prompts, QStringList{kNobodyYet});
        QCOMPARE(list.refreshes, 0);

        // Once a prompt with members was shown, the note never comes.
        setTodayForTests(QDate(2026, 12, 28));
        // Back on 28 December the button finds S1 and prompts, and that one prompt with members
        // silences the note when March is set again.
        list.reminder.onButton();
        setTodayForTests(QDate(2026, 3, 3));
        list.prompts.clear();
        list.reminder.onButton();
        QVERIFY(list.prompts.isEmpty());
    }

    void openingWithoutRuleAsksForOne()
    {
        ListStandIn list;
        int asked = 0;
        // The replaced editRule only counts and saves no rule. That is why the button further down
        // still has nothing to check and shows kNobodyYet.
        list.reminder.editRule = [&] { ++asked; };
        list.reminder.atOpening();
        QCOMPARE(asked, 1);
        QCOMPARE(promptRow(), 0);  // the row is added for the next opening
        QVERIFY(list.prompts.isEmpty());
        list.reminder.onButton();
        QCOMPARE(list.prompts, QStringList{kNobodyYet});
    }

    void noMoreStoredAtOnce()
    {
        saveTheRule({kToday, 0});
        // The switch row is put in place first with 0. The statement binds only :l and leaves
        // :userid to the connection.
        QVERIFY(CAdoConn().ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :l, 0)")
                                          .bind("l", kPromptKind)));
        {
            // The dialog is never run or accepted here. The click on the box alone has to write
            // the 1, so the choice holds however the prompt is left.
            CSrtxDlg dlg(message({kToday, 0}, 1));
            QVERIFY(!dlg.noMoreBox()->isChecked());
            dlg.noMoreBox()->click();
            QCOMPARE(promptRow(), 1);
        }
        ListStandIn list;
        list.reminder.atOpening();
        QVERIFY(list.prompts.isEmpty());  // switched off at opening
        list.reminder.onButton();
        QCOMPARE(list.prompts, QStringList{QStringLiteral("今天有1名会员过生日!")});  // the button still checks
        // A new dialog takes the state of its box from the store, so the tick is there again, and
        // clicking it away writes the 0 back.
        CSrtxDlg again(QStringLiteral("x"));
        QVERIFY(again.noMoreBox()->isChecked());
        again.noMoreBox()->click();
        QCOMPARE(promptRow(), 0);
    }

    void promptButtons()
    {
        saveTheRule({kToday, 0});
        // showPrompt is left as it is, so check() opens the real CSrtxDlg.
        BirthdayReminder reminder;
        int refreshed = 0;
        ListFilter shown;
        reminder.apply = [&](const ListFilter& f) {
            shown = f;
            ++refreshed;
        };
        // The step has to be queued before check(), which does not return until the prompt has
        // been answered.
        uitest::whenOpen<CSrtxDlg>([](CSrtxDlg* d) {
            QCOMPARE(d->textLabel()->text(), QStringLiteral("今天有1名会员过生日!"));
            d->viewButton()->click();
        });
        reminder.check();
        QCOMPARE(refreshed, 1);
        QVERIFY(!shown.isEmpty());

        // "设置": the rule dialog, then the prompt ends as cancelled.
        uitest::whenOpen<CSrtxDlg>([](CSrtxDlg* d) {
            // The rule dialog opens from inside the prompt's own click, so its step must be queued
            // before settingsButton is pressed.
            uitest::whenOpen<CHyshengriDlg>([](CHyshengriDlg* r) {
                r->kindCombo()->setCurrentIndex(0);
                r->daysEdit()->setText("7");
                r->okButton()->click();
            });
            d->settingsButton()->click();
        });
        reminder.check();
        // The second refresh brings an empty filter, which drops the condition left over from the
        // earlier "查看".
        QCOMPARE(refreshed, 2);
        QVERIFY(shown.isEmpty());
        CAdoConn conn;
        QCOMPARE(rule(conn)->tixing, kBefore);
        QCOMPARE(rule(conn)->tian, 7);
    }

    // The member list opened from its command: the prompt, then the list,
    // its status line and totals narrowed to the members of the window.
    void theMemberListPromptsAtOpening()
    {
        saveTheRule({kBefore, 7});
        // S1 lies in the window and S5 does not. The total of jine is therefore 10 for the
        // narrowed list, where the whole list would give 20.
        QVERIFY(CAdoConn().ExecuteSQL(Sql("UPDATE dian.hy SET jine=10 WHERE bianhao IN ('S1', 'S5') AND userid=:userid")));
        const auto openList = [](bool view) {
            QString text;
            const bool opened = ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenHyxinxi));
            // The step can be queued after open() because the prompt comes up only once the event
            // loop runs, in the wait below.
            uitest::whenOpen<CSrtxDlg>([&text, view](CSrtxDlg* d) {
                text = d->textLabel()->text();
                (view ? d->viewButton() : d->cancelButton())->click();
            });
            QTest::qWait(50);
            return opened ? qobject_cast<CHyxinxiView*>(ScreenRegistry::lastView()) : nullptr;
        };
        CHyxinxiView* list = openList(true);
        QVERIFY(list);
        QTRY_COMPARE(list->frame()->pager().rowCount(), qint64(3));
        // The count and the totals arrive after the rows, so they are waited for before the status
        // line and the total are read.
        QVERIFY(list->frame()->waitForCount());
        QVERIFY(list->frame()->statusLabel()->text().contains(QStringLiteral("总记录:3条")));
        QVERIFY(list->frame()->waitForCount());
        QCOMPARE(list->frame()->pager().total("jine").toDouble(), 10.0);
        // Showing all lifts the window's condition, and S4 and S5 join the three members.
        list->frame()->OnShowAll();
        QVERIFY(list->frame()->waitForCount());
        QCOMPARE(list->frame()->pager().rowCount(), qint64(5));
        QCOMPARE(promptRow(), 0);  // added at the first opening

        list = openList(false);  // 取消: the whole list
        QVERIFY(list);
        QTest::qWait(50);
        QVERIFY(list->frame()->waitForCount());
        QCOMPARE(list->frame()->pager().rowCount(), qint64(5));

        QVERIFY(CAdoConn().ExecuteSQL(Sql("UPDATE dian.tishi SET caozuo=1 WHERE userid=:userid")));
        // The wait belongs inside the check: a prompt that still came would open from the event
        // loop, after open() has returned.
        QVERIFY(uitest::showsNoModal([] {
            ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenHyxinxi));
            QTest::qWait(50);
        }));
        // The view is fetched anew, since `list` still points to the one opened before.
        list = qobject_cast<CHyxinxiView*>(ScreenRegistry::lastView());
        QString text;
        uitest::whenOpen<CSrtxDlg>([&text](CSrtxDlg* d) {
            text = d->textLabel()->text();
            d->viewButton()->click();
        });
        list->listButton(membercommands::List::Birthday)->click();  // the button still checks
        QCOMPARE(text, QStringLiteral("7天以内有3名会员即将过生日!"));
        QVERIFY(list->frame()->waitForCount());
        QCOMPARE(list->frame()->pager().rowCount(), qint64(3));
        CMainFrame::instance()->mdiArea()->closeAllSubWindows();
    }

    void aCheckFindingNobodyLeavesTheWholeList()
    {
        saveTheRule({kBefore, 7});
        ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenHyxinxi));
        uitest::whenOpen<CSrtxDlg>([](CSrtxDlg* d) { d->viewButton()->click(); });
        QTest::qWait(50);
        auto* list = qobject_cast<CHyxinxiView*>(ScreenRegistry::lastView());
        QVERIFY(list);
        QVERIFY(list->frame()->waitForCount());
        QTRY_COMPARE(list->frame()->pager().rowCount(), qint64(3));

        // In March nobody: no prompt, no refresh, and the next refresh lists everybody.
        setTodayForTests(QDate(2026, 3, 3));
        QVERIFY(uitest::showsNoModal([list] { list->listButton(membercommands::List::Birthday)->click(); }));
        // The three old rows stay on the screen after the click although the condition is already
        // dropped. They change only when the grid is read again.
        QCOMPARE(list->frame()->pager().rowCount(), qint64(3));
        list->frame()->RefreshGrid();
        QVERIFY(list->frame()->waitForCount());
        QCOMPARE(list->frame()->pager().rowCount(), qint64(5));
        CMainFrame::instance()->mdiArea()->closeAllSubWindows();
    }

    void ruleDialog()
    {
        ScriptedPrompter p;
        CHyshengriDlg dlg;
        QCOMPARE(dlg.kindCombo()->currentIndex(), -1);
        // The checks run in order: without a kind the days are not looked at, and with a kind
        // chosen the empty days are refused next.
        dlg.OnOK();
        QCOMPARE(p.last(), kNoKind);
        dlg.kindCombo()->setCurrentIndex(2);
        dlg.OnOK();
        QCOMPARE(p.last(), kNoDays);
        QCOMPARE(p.icons, (QList<Prompter::Icon>{Prompter::Warning, Prompter::Warning}));
        dlg.kindCombo()->setCurrentIndex(1);
        // The slot is called directly after the index is set. "当天" needs no days, so it puts 0
        // into the box and locks it.
        dlg.OnSelchangeTixing();
        QCOMPARE(dlg.daysEdit()->text(), QStringLiteral("0"));
        QVERIFY(!dlg.daysEdit()->isEnabled());
        dlg.kindCombo()->setCurrentIndex(0);
        dlg.OnSelchangeTixing();
        QVERIFY(dlg.daysEdit()->isEnabled());
        // The 0 left behind by "当天" is still in the box when "前" is chosen. It passes the check
        // for empty days, and the rule is stored as kToday, so the reopened dialog shows "当天"
        // rather than "前".
        dlg.OnOK();  // "前" with 0 days
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        CAdoConn conn;
        QCOMPARE(rule(conn)->tixing, kToday);
        CHyshengriDlg reopened;
        QCOMPARE(reopened.kindCombo()->currentText(), kToday);
        QCOMPARE(reopened.daysEdit()->text(), QStringLiteral("0"));
    }
};

MIRL_TEST_MAIN(TestBirthdayScreens)
#include "tst_birthdayscreens.moc"
