// User permissions on both engines: adding and removing users with their
// rights and log rows, a click on a level, the four level boxes over a group
// as a table of cases, restoring the defaults, copying another user's
// rights, and the refusal of everyone but the administrator.
#include "PermFixture.h"
#include "app/Prompt.h"
#include "maintenance/PermissionTexts.h"
#include "maintenance/UserRights.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace permfixture;
using namespace permtexts;
using userrights::Box;

namespace {
// The cells of a function in the rights grid: "●", "×", or "-" where the
// function does not offer the level.
QString cellsOf(const userrights::User& u, const QString& function)
{
    // The grid is searched by function name within kGroup, so a function of another group yields
    // an empty string and a comparison with expected cells fails.
    for (const userrights::RightsRow& r : userrights::rightsGrid(u, kGroup))
        if (r.function == function) {
            // One character is added per cell in the order view, print, operate, so level n stands
            // at index n - 1. clicks() relies on that position.
            QString out;
            for (userrights::Cell c : r.cells)
                out += c == userrights::Cell::NotOffered ? QStringLiteral("-")
                       : c == userrights::Cell::Granted  ? kGranted
                                                          : kNotGranted;
            return out;
        }
    return {};
}
}  // namespace

// Each case changes rights through userrights and then checks up to four things: the return value,
// the messages caught by a ScriptedPrompter, the rows in dian.qxian and the log in yonghu.rizhi.
// QtTest runs init() before every case and every data row, so each starts from the fixture's
// state: A01 is the administrator, E01 holds one right, E02 is a user without rights and E03 is no
// user yet. Rights are compared as "function level" strings, where 1 is view, 2 print and 3
// operate.
class TestUserRights : public QObject {
    Q_OBJECT
    TestDb db;
    // Filled again by init(), so a case must read the employee ids from here and not keep them
    // from an earlier case.
    Ids ids;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { ids = setUp(); }

    // Reads the starting state without changing it. E03 is missing from the user list because its
    // yonghu flag is still 0.
    void readsUsersGroupsAndRights()
    {
        const auto users = userrights::users();
        QVERIFY(users);
        QStringList listed;
        for (const userrights::User& u : *users)
            listed << u.bianhao + QLatin1Char(' ') + u.jibie;
        QCOMPARE(listed, (QStringList{"A01 系统管理员", "E01 一般用户", "E02 一般用户"}));
        QCOMPARE(userrights::groups(), (QStringList{kGroup, kOtherGroup}));

        const userrights::User admin = *userrights::employee(ids.a01);
        // The administrator's cells are all granted although A01 has no rows in dian.qxian; the
        // level alone decides. The dash in the next check marks a function that offers no print.
        QCOMPARE(cellsOf(admin, kAllThree), QStringLiteral("●●●"));
        QCOMPARE(cellsOf(admin, QStringLiteral("单位信息")), QStringLiteral("●-●"));
        const userrights::User e01 = *userrights::employee(ids.e01);
        QCOMPARE(cellsOf(e01, kAllThree), QStringLiteral("●●●"));
        // E01 has no right to this function, and the function offers operate alone, so two dashes
        // come before the "×".
        QCOMPARE(cellsOf(e01, QStringLiteral("期初开账")), QStringLiteral("--×"));
    }

    void addUserWritesTheStartingRights()
    {
        ScriptedPrompter p;
        QCOMPARE(userrights::addUser(ids.e03), userrights::AddResult::Added);
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(yonghu(ids.e03), 1);
        // Expected rows are sorted like the result of rightsOf(), so the order of insertion does
        // not matter here. Six functions start at operate and 会员信息 at print.
        QCOMPARE(rightsOf("E03"), sorted({"修改密码 3", "单据草稿 3", "进货单 3", "零售单 3", "销售单 3", "会员信息 2",
                                           "更换操作员 3"}));
        QCOMPARE(count("yonghu.rizhi", "lid=2"), 1);
        QCOMPARE(logTexts(), QStringList{kLogAdd});

        // A second add must change nothing: the seven rights are not doubled and no second log row
        // appears.
        QCOMPARE(userrights::addUser(ids.e03), userrights::AddResult::AlreadyUser);
        QCOMPARE(p.messages, QStringList{kAlreadyUser});
        QCOMPARE(count("dian.qxian", "bianhao='E03'"), 7);
        QCOMPARE(count("yonghu.rizhi"), 1);
    }

    // Each row gives the level held before the click, the level clicked, and what is stored and
    // shown afterwards. A held level of 0 means no row at all, not a row with level 0.
    void clicks_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("stored");  // "" when the right is gone
        QTest::addColumn<QString>("cells");
        QTest::newRow("operate given") << kAllThree << 0 << 3 << "3" << "●●●";
        // Levels are cumulative, so taking view away leaves nothing to fall back on and the whole
        // right goes, though 3 was held.
        QTest::newRow("view taken from 3") << kAllThree << 3 << 1 << "" << "×××";
        QTest::newRow("print taken from 3") << kAllThree << 3 << 2 << "1" << "●××";
        QTest::newRow("operate taken from 3") << kAllThree << 3 << 3 << "2" << "●●×";
        QTest::newRow("print given on 1") << kAllThree << 1 << 2 << "2" << "●●×";
        // Falling from 3 would give 2, but 单位信息 has no print, so the stored level drops on to 1.
        QTest::newRow("operate taken, print not offered") << "单位信息" << 3 << 3 << "1" << "●-×";
        // The cell reads "-", which is not "●", so the click counts as giving. It still succeeds
        // silently and stores nothing.
        QTest::newRow("level not offered") << "单位信息" << 0 << 2 << "" << "×-×";
    }
    void clicks()
    {
        // This local hides the fixture's function() helper, which therefore cannot be called by
        // its plain name inside this method.
        QFETCH(QString, function);
        QFETCH(int, held);
        QFETCH(int, level);
        QFETCH(QString, stored);
        QFETCH(QString, cells);
        if (held > 0)
            grant("E02", function, held);
        // The same e02 value is used for the grid before and after the click. The last cell check
        // passes because the grid is worked out from the stored rights at each call and not from
        // this copy.
        const userrights::User e02 = *userrights::employee(ids.e02);
        // A cell showing "●" is taken away, any other given, as the grid does.
        const bool give = cellsOf(e02, function).at(level - 1) != kGranted.at(0);
        ScriptedPrompter p;
        QVERIFY(userrights::clickLevel(ids.e02, function, level, give));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(rightsOf("E02"), stored.isEmpty() ? QStringList() : QStringList{function + QLatin1Char(' ') + stored});
        QCOMPARE(cellsOf(e02, function), cells);
        // A single click writes no log row, unlike adding, removing, restoring or copying.
        QCOMPARE(count("yonghu.rizhi"), 0);
    }

    // Taking a level away by a cell or a box keeps the highest level below it
    // that the function offers, or removes the right: never a level it lacks.
    void takingAwayStoresOnlyOfferedLevels_data()
    {
        QTest::addColumn<QString>("offered");  // view, print, operate as 0/1
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("how");      // "cell" or "box"
        QTest::addColumn<int>("level");        // the level taken away
        QTest::addColumn<QString>("stored");   // "" when the right is gone
        // Print is taken from level 3. The next level down would be view, which "011" does not
        // offer, so the right is removed instead of being stored as 1.
        QTest::newRow("box print, no view") << "011" << 3 << "box" << 2 << "";
        QTest::newRow("box print, no view, held 2") << "011" << 2 << "box" << 2 << "";
        QTest::newRow("box print, view offered") << "111" << 3 << "box" << 2 << "1";
        QTest::newRow("box operate, nothing below") << "001" << 3 << "box" << 3 << "";
        QTest::newRow("box operate, no print") << "101" << 3 << "box" << 3 << "1";
        QTest::newRow("cell print, no view") << "011" << 3 << "cell" << 2 << "";
        QTest::newRow("cell operate, nothing below") << "001" << 3 << "cell" << 3 << "";
        // The counterpart of the rows that end empty: print is offered below operate, so level 2
        // remains even though view is missing.
        QTest::newRow("cell operate, print only below") << "011" << 3 << "cell" << 3 << "2";
    }
    void takingAwayStoresOnlyOfferedLevels()
    {
        QFETCH(QString, offered);
        QFETCH(int, held);
        QFETCH(QString, how);
        QFETCH(int, level);
        QFETCH(QString, stored);
        const QString f = QStringLiteral("单据模板");
        // Creates a function in kGroup with exactly the offered levels. Each level is passed as
        // its own number, or as 0 when not offered: "101" becomes 1, 0, 3.
        function(kGroup, f, offered.at(0) == '1' ? 1 : 0, offered.at(1) == '1' ? 2 : 0, offered.at(2) == '1' ? 3 : 0);
        grant("E02", f, held);
        ScriptedPrompter p;
        // Both ways pass false, meaning take away. The box is Print for level 2 and Operate for
        // any other level, so a new "box" row for view would need its own branch.
        if (how == QLatin1String("cell"))
            QVERIFY(userrights::clickLevel(ids.e02, f, level, false));
        else
            QVERIFY(userrights::applyBox(ids.e02, kGroup, level == 2 ? Box::Print : Box::Operate, false));
        QVERIFY(p.messages.isEmpty());
        QStringList mine;
        for (const QString& r : rightsOf("E02"))
            if (r.startsWith(f))
                mine << r;
        QCOMPARE(mine, stored.isEmpty() ? QStringList() : QStringList{f + QLatin1Char(' ') + stored});
    }

    // The return values are left unchecked on purpose of the case: what counts is that neither a
    // cell nor a box leaves a right row for A01.
    void clicksChangeNothingForTheAdministrator()
    {
        ScriptedPrompter p;
        userrights::clickLevel(ids.a01, kAllThree, 3, true);
        userrights::applyBox(ids.a01, kGroup, Box::All, true);
        QCOMPARE(count("dian.qxian", "bianhao='A01'"), 0);
    }

    void levelBoxes_data()
    {
        // The box travels as an int, a type QtTest columns already know, and is cast back to Box
        // at the call.
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("after");
        // Before: 商品信息 3, 单位信息 3 (no print), 期初开账 3 (operate only),
        // 客户信息 2, 仓库信息 1 (no operate), 员工信息 none; 修改密码 3 in the other group.
        const auto with = [](QStringList l) { return sorted(l << "修改密码 3"); };
        // Each 3 falls to the next offered level: 商品信息 to 2, 单位信息 to 1 for lack of print, and 期初开账
        // to nothing. Rights already below operate stay as they are.
        QTest::newRow("operate off") << int(Box::Operate) << false
                                     << with({"商品信息 2", "单位信息 1", "客户信息 2", "仓库信息 1"});
        QTest::newRow("operate on") << int(Box::Operate) << true
                                    << with({"商品信息 3", "单位信息 3", "期初开账 3", "客户信息 3", "仓库信息 1", "员工信息 3"});
        // Functions that do not offer print are passed over, so 单位信息 and 期初开账 keep their 3 while
        // 商品信息 and 客户信息 drop to 1.
        QTest::newRow("print off") << int(Box::Print) << false
                                   << with({"商品信息 1", "单位信息 3", "期初开账 3", "客户信息 1", "仓库信息 1"});
        // Ticking raises and does not lower: 商品信息 stays at 3, 仓库信息 goes from 1 to 2, and 员工信息
        // gains a new row at 2.
        QTest::newRow("print on") << int(Box::Print) << true
                                  << with({"商品信息 3", "单位信息 3", "期初开账 3", "客户信息 2", "仓库信息 2", "员工信息 2"});
        // Clearing view empties the whole group, including 期初开账, which offers operate alone. This
        // differs from clearing print, which skips functions without that level.
        QTest::newRow("view off") << int(Box::View) << false << with({});
        QTest::newRow("view on") << int(Box::View) << true
                                 << with({"商品信息 3", "单位信息 3", "期初开账 3", "客户信息 2", "仓库信息 1", "员工信息 1"});
        QTest::newRow("all off") << int(Box::All) << false << with({});
        // Each function gets the highest level it offers, so 仓库信息 stops at 2 where the others
        // reach 3.
        QTest::newRow("all on") << int(Box::All) << true
                                << with({"商品信息 3", "单位信息 3", "期初开账 3", "客户信息 3", "仓库信息 2", "员工信息 3"});
    }
    void levelBoxes()
    {
        QFETCH(int, box);
        QFETCH(bool, ticked);
        QFETCH(QStringList, after);
        // Builds the starting state described in the table. 修改密码 lies in the other group and must
        // come through each box unchanged; 员工信息 gets no row so that giving from nothing is
        // covered.
        for (const auto& [f, level] : QList<QPair<QString, int>>{{kAllThree, 3},
                                                                  {"单位信息", 3},
                                                                  {"期初开账", 3},
                                                                  {"客户信息", 2},
                                                                  {"仓库信息", 1},
                                                                  {"修改密码", 3}})
            grant("E02", f, level);
        ScriptedPrompter p;
        QVERIFY(userrights::applyBox(ids.e02, kGroup, Box(box), ticked));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(rightsOf("E02"), after);
        // The other user's right in the same group must not move.
        QCOMPARE(rightsOf("E01"), QStringList{"商品信息 3"});
        QCOMPARE(count("yonghu.rizhi"), 0);
    }

    void restoreLeavesTheEightDefaults()
    {
        // This extra right and the 商品信息 right from the fixture must both be gone afterwards, which
        // shows that restoring replaces the rights and does not merely add to them. The result has
        // one function more than a newly added user gets: 使用会员卡.
        grant("E01", "期初开账", 3);
        ScriptedPrompter p;
        QVERIFY(userrights::restoreDefaults(ids.e01));
        QCOMPARE(rightsOf("E01"), sorted({"修改密码 3", "使用会员卡 3", "单据草稿 3", "进货单 3", "零售单 3", "销售单 3",
                                           "会员信息 2", "更换操作员 3"}));
        QCOMPARE(logTexts(), QStringList{kLogRestore});
        // Only an ordinary user's rights are restored.
        QVERIFY(!userrights::restoreDefaults(ids.a01));
        // The administrator is turned down by the return value alone, with no message and no rows
        // written.
        QCOMPARE(count("dian.qxian", "bianhao='A01'"), 0);
        QVERIFY(p.messages.isEmpty());
    }

    void copyFromAUserWithoutRightsKeepsEverything()
    {
        ScriptedPrompter p;
        // The first argument receives and the second gives. E02 has nothing to give, and going
        // ahead would leave E01 without rights, so the copy is refused before anything is deleted.
        QVERIFY(!userrights::copyRights(ids.e01, ids.e02));
        QCOMPARE(p.messages, QStringList{kCopyNothing});
        QCOMPARE(p.captions, QStringList{prompt::kError});
        QCOMPARE(rightsOf("E01"), QStringList{"商品信息 3"});
        QCOMPARE(count("yonghu.rizhi"), 0);

        p.clear();
        QVERIFY(!userrights::copyRights(ids.e01, ids.e01));
        QCOMPARE(p.messages, QStringList{kCopySelf});
    }

    void copyReplacesEveryRight()
    {
        // E01 now holds two rights and E02 a different one. Equal lists afterwards prove that
        // E02's own 单位信息 was removed as well as E01's rights copied.
        grant("E01", "修改密码", 2);
        grant("E02", "单位信息", 1);
        ScriptedPrompter p;
        QVERIFY(userrights::copyRights(ids.e02, ids.e01));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(rightsOf("E02"), rightsOf("E01"));
        QCOMPARE(count("dian.qxian", "bianhao='E02' AND ming='员工E02'"), 2);  // under his own name
        QCOMPARE(logTexts(), QStringList{kLogCopy});
    }

    void removeUser()
    {
        ScriptedPrompter p;
        // The refusal leaves the user flag set and writes no log row, which the single kLogRemove
        // entry at the end confirms.
        QVERIFY(!userrights::removeUser(ids.a01));
        QCOMPARE(p.messages, QStringList{kAdminStays});
        QCOMPARE(yonghu(ids.a01), 1);

        p.clear();
        QVERIFY(userrights::removeUser(ids.e01));
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(yonghu(ids.e01), 0);
        QCOMPARE(count("dian.qxian", "bianhao='E01'"), 0);
        QCOMPARE(logTexts(), QStringList{kLogRemove});
    }

    void onlyTheAdministratorWrites_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("ordinary user") << level::kUser;
        QTest::newRow("empty level") << QString();
        // The trailing blank shows that the level is compared exactly, and that an unknown level
        // is treated like an ordinary user.
        QTest::newRow("misspelt") << QStringLiteral("系统管理员 ");
    }
    void onlyTheAdministratorWrites()
    {
        QFETCH(QString, level);
        theApp.m_strJibie = level;
        ScriptedPrompter p;
        QVERIFY(!userrights::mayEdit());
        QCOMPARE(userrights::addUser(ids.e03), userrights::AddResult::Failed);
        QVERIFY(!userrights::clickLevel(ids.e02, kAllThree, 3, true));
        QVERIFY(!userrights::applyBox(ids.e02, kGroup, Box::All, true));
        QVERIFY(!userrights::removeUser(ids.e01));
        QVERIFY(!userrights::restoreDefaults(ids.e01));
        QVERIFY(!userrights::copyRights(ids.e02, ids.e01));
        // Seven calls, seven messages: mayEdit() reports the refusal itself, and each writing call
        // reports it once and not twice.
        QCOMPARE(p.messages, QStringList(7, kNoOpen));
        QCOMPARE(yonghu(ids.e03), 0);
        QCOMPARE(rightsOf("E01"), QStringList{"商品信息 3"});
        // The one remaining row is E01's right from the fixture, so no refused call added or
        // removed a right.
        QCOMPARE(count("dian.qxian"), 1);
    }
};

MIRL_TEST_GUILESS_MAIN(TestUserRights)
#include "tst_userrights.moc"
