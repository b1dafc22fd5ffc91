// Income and expense accounts on both engines: required fields, code and
// name unique across both kinds, default accounts kept, a booked code kept,
// and the delete's use tests with its opening row.
#include "PartnerFixture.h"
#include "app/Rights.h"
#include "masterdata/FinanceAccounts.h"
#include "masterdata/PartnerTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace partnertexts;

// Tests the account rules by calling financeaccounts directly, without dialogs. Tests build a
// record with account() or insert one by SQL, pass it to save, codeLocked or remove, and compare
// the result, the recorded prompts and the rows left behind. Init signs in again and empties the
// tables before each test, because a name or code left over from another test would be refused as
// taken.
class TestFinanceAccounts : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;

    // Leaves the property and the key unset. Save fills in a default property and writes the new
    // kmid back into the record, so saving the same object again is an edit.
    static FinanceAccount account(const QString& lei, const QString& code, const QString& name)
    {
        FinanceAccount a;
        a.lei = lei;
        a.bianhao = code;
        a.kemu = name;
        return a;
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        partnerfixture::signIn();
        partnerfixture::clear({"dian.kemu", "dian.qckemu", "dian.mingxi", "dian.djkuan", "dian.qxian", "yonghu.rizhi"});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("lei");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << kLeiIncome << "S9" << "" << kAcctNameEmpty;
        QTest::newRow("no code") << kLeiIncome << "" << "房租" << kAcctCodeEmpty;
        // One value collides per row: here the name 运费 with the free code S9, in the next row the
        // code Z1 with the free name 房租.
        QTest::newRow("name of an expense account") << kLeiIncome << "S9" << "运费" << kAcctExists;
        QTest::newRow("code of an expense account") << kLeiIncome << "Z1" << "房租" << kAcctCodeTaken;
    }
    void refusals()
    {
        QFETCH(QString, lei);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ScriptedPrompter sp;
        FinanceAccount existing = account(kLeiExpense, "Z1", "运费");
        QVERIFY(financeaccounts::save(conn, existing));
        FinanceAccount a = account(lei, code, name);
        QVERIFY(!financeaccounts::save(conn, a));
        // The list holds the refusal alone, so the successful save of the existing account raised
        // no message.
        QCOMPARE(sp.messages, QStringList{message});
        QCOMPARE(partnerfixture::count("dian.kemu"), 1);
    }

    // The first save adds the account with the property 应付, an opening row of 0 and a log entry.
    // The second finds kmid set and edits the account, which is when the saved message appears.
    void addWritesOpeningRowAndDefaultProperty()
    {
        ScriptedPrompter sp;
        FinanceAccount a = account(kLeiExpense, "Z1", "运费");
        QVERIFY(financeaccounts::save(conn, a));
        QCOMPARE(financeaccounts::load(conn, a.kmid)->shuxing, QStringLiteral("应付"));
        QCOMPARE(partnerfixture::count("dian.qckemu", "jine=0"), 1);
        QCOMPARE(partnerfixture::logTexts(), QStringList{"新增支出科目"});
        a.kemu = "运输费";
        QVERIFY(financeaccounts::save(conn, a));
        QCOMPARE(sp.last(), kAcctExpenseSaved);
    }

    void bookedCodeCannotChange()
    {
        ScriptedPrompter sp;
        FinanceAccount a = account(kLeiIncome, "S9", "房租");
        QVERIFY(financeaccounts::save(conn, a));
        QVERIFY(!financeaccounts::codeLocked(conn, a));
        // The ledger row names the account by its code S9. From here on codeLocked is true and a
        // new code is refused.
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.mingxi (userid, km_bianhao, jine) VALUES (:userid, 'S9', 10)")));
        QVERIFY(financeaccounts::codeLocked(conn, a));
        a.bianhao = "S10";
        QVERIFY(!financeaccounts::save(conn, a));
        QCOMPARE(sp.last(), kAcctCodeBooked);
        QCOMPARE(financeaccounts::load(conn, a.kmid)->bianhao, QStringLiteral("S9"));
        // The old code has to be put back first, or the save would be refused again for S10 before
        // the new name is stored.
        a.bianhao = "S9";
        a.kemu = "租金";  // the name may still change
        QVERIFY(financeaccounts::save(conn, a));
        QCOMPARE(sp.last(), kAcctIncomeSaved);
    }

    void defaultAccountKeepsCodeAndStays()
    {
        ScriptedPrompter sp;
        // Inserted by SQL so that the row can carry moren=1.
        const qint64 id = conn.Insert("dian.kemu", {{"userid", 1}, {"lei", kLeiIncome}, {"bianhao", "S001"}, {"kemu", "销售收入"},
                                                    {"shuxing", "应收"}, {"moren", 1}}, "kmid");
        auto a = financeaccounts::load(conn, id);
        a->bianhao = "X";
        a->shuxing = "还款";
        a->kemu = "销售";
        // Unlike a booked account, a default one does not refuse the save: the new code X and the
        // property 还款 are dropped and the new name is kept.
        QVERIFY(financeaccounts::save(conn, *a));
        const auto back = financeaccounts::load(conn, id);
        QCOMPARE(back->bianhao, QStringLiteral("S001"));
        QCOMPARE(back->shuxing, QStringLiteral("应收"));
        QCOMPARE(back->kemu, QStringLiteral("销售"));
        QVERIFY(!financeaccounts::remove(conn, kLeiIncome, id));
        QCOMPARE(sp.last(), kAcctDefault);
    }

    // The column holds the SQL statement that puts the account to use; an empty one leaves it
    // unused.
    void deleteUseTests_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("ledger") << "INSERT INTO dian.mingxi (userid, km_bianhao) VALUES (:userid, 'Z1')";
        QTest::newRow("payment line") << "INSERT INTO dian.djkuan (userid, km_bianhao) VALUES (:userid, 'Z1')";
        // The opening row is already there from save with 0, which does not count as use; an
        // amount of 5 does.
        QTest::newRow("opening amount") << "UPDATE dian.qckemu SET jine=5 WHERE userid=:userid";
        QTest::newRow("unused") << "";
    }
    void deleteUseTests()
    {
        QFETCH(QString, use);
        ScriptedPrompter sp;
        FinanceAccount a = account(kLeiExpense, "Z1", "运费");
        QVERIFY(financeaccounts::save(conn, a));
        if (!use.isEmpty())
            QVERIFY(conn.ExecuteSQL(Sql(use)));
        // Removal succeeds exactly when nothing uses the account. Its opening row then goes with
        // it, so both counts drop to 0; after a refusal both stay at 1.
        QCOMPARE(financeaccounts::remove(conn, kLeiExpense, a.kmid), use.isEmpty());
        QCOMPARE(partnerfixture::count("dian.kemu"), use.isEmpty() ? 0 : 1);
        QCOMPARE(partnerfixture::count("dian.qckemu"), use.isEmpty() ? 0 : 1);
        if (!use.isEmpty())
            QCOMPARE(sp.last(), kAcctInUse);
    }

    // The right is tested by the kind of the account: with 3 on income alone, 房租 is saved and 水电
    // is refused.
    void rightsPerKind()
    {
        partnerfixture::signIn(kLevelUser);
        partnerfixture::grant(kFnIncome, 3);
        ScriptedPrompter sp;
        FinanceAccount in = account(kLeiIncome, "S9", "房租");
        FinanceAccount out = account(kLeiExpense, "Z9", "水电");
        QVERIFY(financeaccounts::save(conn, in));
        QVERIFY(!financeaccounts::save(conn, out));
        QCOMPARE(sp.messages, QStringList{rights::kRefusal});
    }
};

// No widgets are used here, so the main without a GUI is enough.
MIRL_TEST_GUILESS_MAIN(TestFinanceAccounts)
#include "tst_financeaccounts.moc"
