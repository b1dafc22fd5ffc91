// The user permission dialog offscreen on both engines: opened from its
// command by the administrator only; the users, groups and rights grids;
// clicks on level cells and a level box compared with the stored rights;
// adding, removing, copying and restoring through the buttons and pickers;
// the help page.
#include "PermFixture.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "maintenance/PermissionTexts.h"
#include "maintenance/ui/MaintenanceScreens.h"
#include "maintenance/ui/QuanxianDlg.h"
#include "masterdata/ScreenFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrlQuery>

using namespace permfixture;
using namespace permtexts;
using screenfixture::opensNothing;
using screenfixture::whenOpen;
using userrights::Box;

// Stands in for the desktop browser.
class HelpCatcher : public QObject {
    Q_OBJECT
public:
    // Emptied in init, so it holds the addresses opened during one test.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by the name given to setUrlHandler, so it has to remain a slot
    // named open that takes a QUrl.
    void open(const QUrl& url) { urls << url; }
};

namespace {
// The step is registered before the command is opened and has run when this returns, which is why
// the tests can check the stored rows and logs right after it.
void openRights(const std::function<void(CQuanxianDlg*)>& step)
{
    whenOpen<CQuanxianDlg>(step);
    ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenQuanxian));
}

void clickCell(QTableWidget* g, int row, int column)
{
    // A table receives its mouse events on the viewport, and visualRect gives the cell in the
    // viewport's coordinates. The click lands in the middle of the cell.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
}

// Cells without an item are skipped. The result is -1 when no row matches, and callers pass it on
// unchecked, so the text must be one the grid shows.
int rowOf(QTableWidget* g, int column, const QString& text)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, column) && g->item(r, column)->text() == text)
            return r;
    return -1;
}

// Every level cell of the rights grid against the stored right of the user:
// empty where the function offers no level, else "●" up to the stored level.
void gridShowsStored(CQuanxianDlg* d, const QString& bianhao)
{
    // Each stored right reads "name level": "客户信息 2" becomes the key 客户信息 with the value 2. A
    // function without a stored right later reads as 0, below every level.
    QHash<QString, int> stored;
    for (const QString& r : rightsOf(bianhao))
        stored.insert(r.section(QLatin1Char(' '), 0, 0), r.section(QLatin1Char(' '), 1).toInt());
    QTableWidget* g = d->rightsGrid();
    QVERIFY(g->rowCount() > 0);
    // Column 1 holds the function's name and columns 2 to 4 the levels 1 to 3, hence level + 1. A
    // stored 2 means granted in columns 2 and 3 and not granted in column 4.
    for (int r = 0; r < g->rowCount(); ++r)
        for (int level = 1; level <= 3; ++level) {
            const QString text = g->item(r, level + 1)->text();
            if (!text.isEmpty())
                QCOMPARE(text, stored.value(g->item(r, 1)->text()) >= level ? kGranted : kNotGranted);
        }
}

// Prepares the answer to the employee picker, so it has to be called before the click on the
// button that opens it. The employee is found by the number in column 2; a missing one fails the
// test.
void pick(const QString& bianhao)
{
    whenOpen<CXuanzeDlg>([bianhao](CXuanzeDlg* x) {
        for (int r = 0; r < x->model()->rowCount(); ++r)
            if (x->model()->index(r, 2).data().toString() == bianhao) {
                x->OnClickGrid(r);
                x->OnOK();
                return;
            }
        QFAIL("the employee is not listed");
    });
}
}  // namespace

// The tests work the real dialog through clicks and buttons and compare its grids with the rows in
// dian.qxian. setUp gives three users, in grid order A01 the administrator, E01 and E02, while E03
// is an employee who is not yet a user. Checks inside a step leave only that step when they fail,
// so the code after openRights still runs.
class TestQuanxianDlg : public QObject {
    Q_OBJECT
    TestDb db;
    Ids ids;
    HelpCatcher browser;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        registerMaintenanceScreens();
        // From here on https addresses go to the catcher, so the help button opens no real
        // browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    }
    void cleanupTestCase()
    {
        // Undone here, so that https addresses no longer go to this test's catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        db.tearDown();
    }
    void init()
    {
        // Each test changes users and rights, so the data and its ids are set up anew.
        ids = setUp();
        browser.urls.clear();
    }

    void administratorEditsRightsByClicks()
    {
        ScriptedPrompter p;
        // The checks inside the step would be skipped without notice if the dialog never opened;
        // this flag makes that a failure.
        bool ran = false;
        openRights([&](CQuanxianDlg* d) {
            ran = true;
            QTableWidget* users = d->usersGrid();
            QCOMPARE(users->rowCount(), 3);
            QCOMPARE(users->item(1, 2)->text(), QStringLiteral("E01"));
            QCOMPARE(users->item(1, 3)->text(), QStringLiteral("员工E01"));
            QCOMPARE(users->item(1, 4)->text(), level::kUser);
            QCOMPARE(users->horizontalHeaderItem(2)->text(), kNumber);
            QCOMPARE(d->groupList()->count(), 2);
            QCOMPARE(d->groupList()->item(0)->text(), kGroup);

            // The administrator first: every offered level granted, nothing to change.
            QCOMPARE(d->selectedUser().bianhao, QStringLiteral("A01"));
            QTableWidget* g = d->rightsGrid();
            QCOMPARE(g->rowCount(), 6);
            QCOMPARE(g->item(0, 1)->text(), kAllThree);
            QCOMPARE(g->item(0, 1)->foreground().color(), QColor(3, 36, 112));
            // 单位信息 offers no level 2, so its cell in column 3 is empty on grey instead of marked
            // as not granted.
            QCOMPARE(g->item(rowOf(g, 1, "单位信息"), 3)->text(), QString());
            QCOMPARE(g->item(rowOf(g, 1, "单位信息"), 3)->background().color(), QColor(202, 202, 202));
            QCOMPARE(g->item(0, 2)->text(), kGranted);
            QCOMPARE(g->item(0, 2)->foreground().color(), QColor(4, 170, 17));
            for (Box b : {Box::All, Box::View, Box::Print, Box::Operate})
                QVERIFY(!d->levelBox(b)->isEnabled());
            QVERIFY(!d->copyButton()->isEnabled() && !d->restoreButton()->isEnabled());
            // A click on the administrator's row must store nothing. His cells show as granted
            // although he has no row in qxian.
            clickCell(g, 0, 4);
            QCOMPARE(count("dian.qxian", "bianhao='A01'"), 0);

            // E02: operate given on a function, then view taken away.
            clickCell(users, 2, 3);
            QCOMPARE(d->selectedUser().bianhao, QStringLiteral("E02"));
            QVERIFY(d->levelBox(Box::Operate)->isEnabled() && d->copyButton()->isEnabled());
            QCOMPARE(g->item(0, 4)->text(), kNotGranted);
            QCOMPARE(g->item(0, 4)->foreground().color(), QColor(255, 0, 0));
            // Clicking the level 3 cell stores one row with 3, and the grid then shows the two
            // lower levels as granted too.
            clickCell(g, 0, 4);
            QCOMPARE(rightsOf("E02"), QStringList{kAllThree + " 3"});
            gridShowsStored(d, "E02");
            // Column 3 is level 2, so the stored row reads "客户信息 2".
            clickCell(g, rowOf(g, 1, "客户信息"), 3);
            QCOMPARE(rightsOf("E02"), sorted({kAllThree + " 3", "客户信息 2"}));
            gridShowsStored(d, "E02");
            // Level 1 was granted as part of level 3. Taking it away removes the whole row, since
            // no higher level can stand without it.
            clickCell(g, 0, 2);
            QCOMPARE(rightsOf("E02"), QStringList{"客户信息 2"});
            gridShowsStored(d, "E02");

            // A level box over the group: the grid shows what is stored after it.
            QTest::mouseClick(d->levelBox(Box::Operate), Qt::LeftButton);
            QVERIFY(d->levelBox(Box::Operate)->isChecked());
            QCOMPARE(count("dian.qxian", "bianhao='E02' AND quanxian=3"), 5);
            gridShowsStored(d, "E02");
            QTest::mouseClick(d->levelBox(Box::View), Qt::LeftButton);  // ticked: a view level to the rest
            QTest::mouseClick(d->levelBox(Box::View), Qt::LeftButton);  // unticked: every right of the group goes
            QCOMPARE(rightsOf("E02"), QStringList());
            gridShowsStored(d, "E02");

            // Another group.
            d->groupList()->setCurrentRow(1);
            QVERIFY(!d->levelBox(Box::View)->isChecked());
            // The grid lists the functions of the chosen group only: six in the first, one in the
            // second.
            QCOMPARE(g->rowCount(), 1);
            QCOMPARE(g->item(0, 1)->text(), QStringLiteral("修改密码"));
        });
        QVERIFY(ran);
        QVERIFY(p.messages.isEmpty());
        // Changing rights by clicks writes no log row, unlike adding, removing, copying and
        // restoring in the tests below.
        QCOMPARE(count("yonghu.rizhi"), 0);
    }

    void onlyTheAdministratorOpensIt_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("ordinary user") << level::kUser;
        // An empty level must not pass for the administrator.
        QTest::newRow("empty level") << QString();
    }
    void onlyTheAdministratorOpensIt()
    {
        QFETCH(QString, level);
        // Set directly in the application object, as the level of the user now logged in.
        theApp.m_strJibie = level;
        ScriptedPrompter p;
        QVERIFY(opensNothing(cmd::OnOpenQuanxian));
        QCOMPARE(p.messages, QStringList{kNoOpen});
        QCOMPARE(p.captions, QStringList{QStringLiteral("提示信息")});
    }

    void usersListCommands()
    {
        ScriptedPrompter p;
        openRights([&](CQuanxianDlg* d) {
            QTableWidget* users = d->usersGrid();
            // No row chosen: the first, the administrator.
            d->removeButton()->click();
            // The refusal comes first; no question is asked about removing the administrator.
            QCOMPARE(p.messages, QStringList{kAdminStays});
            QVERIFY(p.questions.isEmpty());
            QCOMPARE(users->rowCount(), 3);

            pick("E03");
            d->addButton()->click();
            QCOMPARE(users->rowCount(), 4);
            QCOMPARE(users->item(3, 2)->text(), QStringLiteral("E03"));
            // A new user does not start empty: adding E03 stores seven rights for him at once.
            QCOMPARE(count("dian.qxian", "bianhao='E03'"), 7);
            pick("E03");
            d->addButton()->click();
            // The prompter keeps all messages of the test, so the earlier one is part of the
            // expected list.
            QCOMPARE(p.messages, (QStringList{kAdminStays, kAlreadyUser}));

            clickCell(users, 3, 2);
            QCOMPARE(d->selectedUser().bianhao, QStringLiteral("E03"));
            // The answer has to be ready before the click, because the question is asked while the
            // click is handled.
            p.answerYes();
            d->removeButton()->click();
            QCOMPARE(p.questions, QStringList{kAskRemove});
            QCOMPARE(users->rowCount(), 3);
            // The employee himself stays; only his mark as a user goes back to 0.
            QCOMPARE(yonghu(ids.e03), 0);
            QVERIFY(!d->rightsGrid()->isEnabled());  // his rights went with him
            QVERIFY(!d->copyButton()->isEnabled());
        });
        // Just two entries: the refused removal and the second attempt to add E03 leave no trace
        // in the log.
        QCOMPARE(logTexts(), (QStringList{kLogAdd, kLogRemove}));
    }

    // Without a system user both grids keep one empty row under their
    // titles; clicks and "移出用户" on it do nothing.
    void emptyGridsKeepOneRow()
    {
        CAdoConnYonghu any;
        // Takes the user mark from every employee, the administrator included, so the dialog opens
        // with nobody to list.
        QVERIFY(any.ExecuteSQL(Sql("UPDATE dian.yuangong SET yonghu=0")));
        // Noted before the dialog opens, to show at the end that the clicks on the empty rows
        // stored nothing.
        const qint64 rights = count("dian.qxian");
        ScriptedPrompter p;
        bool ran = false;
        openRights([&](CQuanxianDlg* d) {
            ran = true;
            for (QTableWidget* g : {d->usersGrid(), d->rightsGrid()}) {
                QCOMPARE(g->rowCount(), 1);
                // A cell of the placeholder row may have no item or an empty one; both count as
                // empty.
                for (int c = 0; c < g->columnCount(); ++c)
                    QVERIFY(!g->item(0, c) || g->item(0, c)->text().isEmpty());
            }
            clickCell(d->usersGrid(), 0, 2);
            clickCell(d->rightsGrid(), 0, 2);
            d->removeButton()->click();
            // An id of 0 stands for no selected user, even after the click on the empty row.
            QCOMPARE(d->selectedUser().ygid, qint64(0));
        });
        QVERIFY(ran);
        QVERIFY(p.messages.isEmpty());
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(count("dian.qxian"), rights);
    }

    void copyAndRestore()
    {
        ScriptedPrompter p;
        openRights([&](CQuanxianDlg* d) {
            clickCell(d->usersGrid(), 2, 2);  // E02
            pick("E01");
            d->copyButton()->click();
            QCOMPARE(p.messages, QStringList{kCopied});
            // E02 now has exactly what E01 has, a single right at level 3.
            QCOMPARE(rightsOf("E02"), QStringList{kAllThree + " 3"});
            gridShowsStored(d, "E02");

            p.answerYes();
            d->restoreButton()->click();
            // The only question of the whole test: copying goes ahead without asking, restoring
            // needs a yes.
            QCOMPARE(p.questions, QStringList{kAskRestore});
            QCOMPARE(p.messages, (QStringList{kCopied, kRestored}));
            // Restoring brings E02 from the one copied right to eight stored ones.
            QCOMPARE(count("dian.qxian", "bianhao='E02'"), 8);
            gridShowsStored(d, "E02");

            d->helpButton()->click();
        });
        QCOMPARE(logTexts(), (QStringList{kLogCopy, kLogRestore}));
        QCOMPARE(browser.urls.size(), 1);
        // Only the two query items are compared, so the test does not depend on the rest of the
        // address.
        const QUrlQuery q(browser.urls.first());
        QCOMPARE(q.queryItemValue("b"), QStringLiteral("23"));
        QCOMPARE(q.queryItemValue("id"), QStringLiteral("152"));
    }
};

MIRL_TEST_MAIN(TestQuanxianDlg)
#include "tst_quanxiandlg.moc"
