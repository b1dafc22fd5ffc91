// The permission gate on both engines: who passes which test, which rows
// count, and the refusals each command shows.
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "app/Rights.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

// Runs rights::check and commands::gate against permission rows in a real schema and compares both
// the answer and the messages shown. The schema is made once, while init empties and refills
// dian.qxian before each test and each data row. signIn then puts a session straight into theApp,
// the global that the code under test reads, and a ScriptedPrompter collects the message boxes.
// Open screens are simulated through theApp.m_listViews, which has to be empty again before the
// next test.
class TestRights : public QObject {
    Q_OBJECT

    TestDb db;

    // Writes one permission row for the given account, which is set on the connection as well as
    // in the row. A QVERIFY in a helper leaves only the helper: a failed insert is recorded, but
    // init still goes on to the next grant.
    void grant(const QString& account, const QString& bianhao, const QString& function, int level)
    {
        CAdoConn conn;
        conn.setUserId(account);
        QVERIFY(conn.Insert("dian.qxian", {{"userid", account}, {"bianhao", bianhao}, {"ming", "x"}, {"lei", function}, {"quanxian", level}},
                            "qxid") > 0);
    }

    // Fills the session fields directly, without a password or a sign-in. The account is 1 and the
    // number defaults to E01, which matches the rows granted in init; the ygid of 7 appears in
    // none of those rows.
    void signIn(const QString& level, const QString& bianhao = QStringLiteral("E01"))
    {
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = level;
        theApp.m_strYgBianhao = bianhao;
        theApp.m_strYgid = QStringLiteral("7");
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        CAdoConnYonghu any;  // no account rule: clears every account
        // The tables outlive a single test, so rows of the previous run would pile up without
        // this.
        QVERIFY(any.ExecuteSQL(Sql("DELETE FROM dian.qxian")));
        theApp.m_listViews.clear();
        // Employee E01 of account 1, and the rows that must not count for him.
        grant("1", "E01", QStringLiteral("商品信息"), 2);
        // Level 2 is one short of the 3 that changing the password asks for, so this row is
        // present and still refuses.
        grant("1", "E01", QStringLiteral("修改密码"), 2);
        grant("1", "E01", QStringLiteral("扎帐列表"), 3);
        grant("1", "E01", QStringLiteral("进货单"), 1);
        grant("1", "E01", QStringLiteral("销售单"), 7);  // not a level: grants nothing
        // The next two rows each differ from the session in one key only: this one has the right
        // account and a wrong number, the other the right number and a wrong account. A query that
        // dropped either condition would let one of them pass.
        grant("1", "E02", QStringLiteral("客户信息"), 3);
        grant("2", "E01", QStringLiteral("单位信息"), 3);
    }

    // commandGate lists the address of a local object that is gone once the test returns. Cleanup
    // also runs after a failed test, so the address cannot reach the next one.
    void cleanup() { theApp.m_listViews.clear(); }

    // The level column is the employee's rank in the session; the number in needed is compared
    // with the row's quanxian. A row passes when its value is at least the one needed: 2 passes
    // for 1 and 2 and fails for 3, while 7 fails even for 1.
    void levelTest_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("needed");
        QTest::addColumn<bool>("passes");

        const QString user = level::kUser, admin = level::kAdmin;
        QTest::newRow("view with print right") << user << QStringLiteral("商品信息") << 1 << true;
        QTest::newRow("print with print right") << user << QStringLiteral("商品信息") << 2 << true;
        QTest::newRow("operate with print right") << user << QStringLiteral("商品信息") << 3 << false;
        QTest::newRow("password change needs operate") << user << QStringLiteral("修改密码") << 3 << false;
        QTest::newRow("= 1 means at least 1") << user << QStringLiteral("扎帐列表") << 1 << true;
        QTest::newRow("view only, print refused") << user << QStringLiteral("进货单") << 2 << false;
        QTest::newRow("no row") << user << QStringLiteral("库存状况") << 1 << false;
        QTest::newRow("other employee's row") << user << QStringLiteral("客户信息") << 1 << false;
        QTest::newRow("other account's row") << user << QStringLiteral("单位信息") << 1 << false;
        QTest::newRow("level outside 1..3") << user << QStringLiteral("销售单") << 1 << false;
        QTest::newRow("menu caption is not the function") << user << QStringLiteral("店面(公司)信息") << 1 << false;
        QTest::newRow("administrator without rows") << admin << QStringLiteral("期末扎帐") << 3 << true;
        // An empty rank is neither administrator nor refused outright; the rows decide, as the
        // next case shows by having none.
        QTest::newRow("empty level is tested: row") << QString() << QStringLiteral("商品信息") << 1 << true;
        QTest::newRow("empty level is tested: no row") << QString() << QStringLiteral("期末扎帐") << 1 << false;
        QTest::newRow("unknown level is tested") << QStringLiteral("经理") << QStringLiteral("库存状况") << 1 << false;
        // The administrator's rank is matched exactly, so one trailing blank sends the user to the
        // row test, where no row is found.
        QTest::newRow("administrator with a blank") << QStringLiteral("系统管理员 ") << QStringLiteral("库存状况") << 1 << false;
    }
    void levelTest()
    {
        QFETCH(QString, level);
        QFETCH(QString, function);
        QFETCH(int, needed);
        QFETCH(bool, passes);
        signIn(level);
        ScriptedPrompter prompts;
        QCOMPARE(rights::check(function, needed), passes);
        QCOMPARE(prompts.messages, passes ? QStringList() : QStringList{rights::kRefusal});
    }

    // E01 would pass this same test with his level 2, so the refusal comes from the empty number
    // alone.
    void noEmployeeNumberPassesNothing()
    {
        signIn(level::kUser, QString());
        ScriptedPrompter prompts;
        QVERIFY(!rights::check(QStringLiteral("商品信息"), 1));
        QCOMPARE(prompts.last(), rights::kRefusal);
    }

    // The refusal text tells which test stopped the command. Cases with two reasons to refuse fix
    // the order in which the gate looks at them.
    void commandGate_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("screenOpen");
        QTest::addColumn<QString>("refusal");  // empty: passes

        const QString user = level::kUser, admin = level::kAdmin;
        const QString noRight = rights::kRefusal, adminOnly = rights::kAdminOnly, close = commands::kCloseScreens;
        QTest::newRow("store screen tests 门店信息") << user << cmd::OnOpenShangdian << false << noRight;
        QTest::newRow("products open with print right") << user << cmd::OnOpenShangpin << false << QString();
        QTest::newRow("closing list with level 3") << user << cmd::OnOpenZhazhangList << false << QString();
        QTest::newRow("password change with level 2") << user << cmd::OnOpenMima << false << noRight;
        // Both obstacles are present, a missing right and an open screen. The message must be the
        // one about the right.
        QTest::newRow("change operator: right first") << user << cmd::OnChangeOperator << true << noRight;
        QTest::newRow("change operator: screens open") << admin << cmd::OnChangeOperator << true << close;
        QTest::newRow("change operator: only navigation") << admin << cmd::OnChangeOperator << false << QString();
        QTest::newRow("initialisation: ordinary") << user << cmd::OnOpenChushihua << false << adminOnly;
        QTest::newRow("initialisation: empty level") << QString() << cmd::OnOpenChushihua << false << adminOnly;
        QTest::newRow("initialisation: admin with screens") << admin << cmd::OnOpenChushihua << true << QString();
        QTest::newRow("old import: admin with screens") << admin << cmd::OnOpenDaoru60 << true << close;
        // Here too both reasons apply, and the rank is reported before the open screens.
        QTest::newRow("old import: ordinary") << user << cmd::OnOpenDaoru60 << true << adminOnly;
        QTest::newRow("restore defaults: ordinary") << user << cmd::OnRestoreDefaults << false << adminOnly;
        // The user has no row for this, yet the gate lets him through, because the right is tested
        // later, in the dialog.
        QTest::newRow("top-up tests in its dialog") << user << cmd::OnOpenHycz << false << QString();
        QTest::newRow("closing: screens open") << admin << cmd::OnOpenZhazhang << true << close;
        QTest::newRow("order list tests the query right") << user << cmd::OnOpenDingdanJin << false << noRight;
        QTest::newRow("about box") << user << cmd::OnAppAbout << false << QString();
    }
    void commandGate()
    {
        QFETCH(QString, level);
        QFETCH(QString, command);
        QFETCH(bool, screenOpen);
        QFETCH(QString, refusal);
        signIn(level);
        // Declared outside the if so that the listed address stays valid while the gate runs.
        QObject screen;
        if (screenOpen)
            theApp.m_listViews.append(&screen);
        const commands::Command* c = commands::find(command);
        // An unknown command name gives a null pointer, which must stop the test before it is
        // dereferenced below.
        QVERIFY(c);
        ScriptedPrompter prompts;
        QCOMPARE(commands::gate(*c), refusal.isEmpty());
        QCOMPARE(prompts.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // A refusal of the gate carries the warning icon.
        QCOMPARE(prompts.icons, refusal.isEmpty() ? QList<Prompter::Icon>() : QList<Prompter::Icon>{Prompter::Warning});
    }

    void failedReadDeniesWithoutRefusal()
    {
        signIn(level::kUser);
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE dian.qxian RENAME TO qxian_gone")));
        ScriptedPrompter prompts;
        // The result is kept and checked only after the table has its name back. A QVERIFY here
        // could leave the function early, and the later tests would find no dian.qxian.
        const bool passed = rights::check(QStringLiteral("商品信息"), 1);
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE dian.qxian_gone RENAME TO qxian")));
        QVERIFY(!passed);
        // The connection showed the database's error; no refusal on top.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.last() != rights::kRefusal);
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Error});
    }

    // Each nonzero flag offers its level: cha 1 gives View, dayin 0 leaves out Print, and caozuo 3
    // gives Operate. A function without a row offers nothing.
    void offeredLevelsFollowFlags()
    {
        CAdoConn conn;
        QVERIFY(conn.Insert("dian.qxlei", {{"userid", 1}, {"lei", "基本信息"}, {"ming", "商品信息"}, {"cha", 1}, {"dayin", 0}, {"caozuo", 3}},
                            "qleiid") > 0);
        QCOMPARE(rights::offeredLevels(QStringLiteral("商品信息")), (QList<int>{rights::View, rights::Operate}));
        QVERIFY(rights::offeredLevels(QStringLiteral("库存状况")).isEmpty());
    }
};

MIRL_TEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
