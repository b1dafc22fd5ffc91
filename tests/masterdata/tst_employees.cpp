// Employees on both engines: required fields, duplicates on add and edit,
// starting rights, Argon2 passwords (kept when left empty), the level and
// other people's passwords reserved to the administrator, the last
// administrator kept, renamed rights, and the delete's use test (before the
// last-administrator test).
#include "PartnerFixture.h"
#include "app/Passwords.h"
#include "app/Rights.h"
#include "masterdata/Employees.h"
#include "masterdata/PartnerTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace partnertexts;

// Each case starts with one store and one administrator, E01, who is signed in. An Employee is
// filled by person() or load() and passed to employees::save(), which adds it or, once ygid is
// set, edits the existing row. Cases then compare messages, columns of dian.yuangong and the rows
// that go with an employee in dian.qxian and dian.ygyeji. Signing in as another level changes the
// global theApp, which init() sets back.
class TestEmployees : public QObject {
    Q_OBJECT
    TestDb db;
    CAdoConn conn;
    // The id of E01, set anew by init() because the row is deleted and saved again for every case.
    qint64 adminId = 0;

    // Gives a complete record that save() accepts, so a case spoils just the field it is about.
    // The store must match the row inserted in init(), and the password follows the number: "E02"
    // gets "pw-E02".
    static Employee person(const QString& no, const QString& name, const QString& level = kLevelUser)
    {
        Employee e;
        e.bianhao = no;
        e.ming = name;
        e.store = "总店";
        e.jibie = level;
        e.password = "pw-" + no;
        return e;
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement; pass
    // literals only. If the row is gone the result is an empty string, which
    // deleteOfAnAdministrator() uses as proof of deletion.
    QString stored(qint64 ygid, const QString& col)
    {
        return conn.Scalar(Sql("SELECT " + col + " FROM dian.yuangong WHERE ygid=:id AND userid=:userid").bind("id", ygid))
            .toString();
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        partnerfixture::signIn();
        partnerfixture::clear({"dian.yuangong", "dian.ygyeji", "dian.qxian", "dian.dian", "yonghu.rizhi", "dian.liushui",
                               "dian.caogao", "dian.mingxi"});
        // The store has to exist before the first employee, since person() refers to it by name.
        QVERIFY(conn.Insert("dian.dian", {{"userid", 1}, {"ming", "总店"}, {"tel", ""}, {"dizhi", ""}, {"shibie", "PC-A"}}, "did") > 0);
        Employee admin = person("E01", "老板", kLevelAdmin);
        ScriptedPrompter sp;
        // The administrator is created through save() itself, so the row has a proper password
        // hash and its companion rows. The local prompter keeps messages from this step out of
        // those a case counts.
        QVERIFY(employees::save(conn, admin));
        // save() writes the new id back into the record, and that is how later saves of the same
        // object become edits.
        adminId = admin.ygid;
    }

    void required_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("message");
        // Number and name are both empty, but one message is expected: checking stops at the first
        // fault, and the number comes first.
        QTest::newRow("number first") << "" << "" << "总店" << kEmpNumberEmpty;
        QTest::newRow("name") << "E02" << "" << "总店" << kEmpNameEmpty;
        QTest::newRow("store") << "E02" << "张" << "" << kEmpStoreEmpty;
        // When adding, a taken number and a taken name give the same text; editing tells them
        // apart, as editDuplicatesToldApart() shows.
        QTest::newRow("number taken") << "E01" << "张" << "总店" << kEmpDuplicate;
        QTest::newRow("name taken") << "E02" << "老板" << "总店" << kEmpDuplicate;
    }
    void required()
    {
        QFETCH(QString, no);
        QFETCH(QString, name);
        QFETCH(QString, store);
        QFETCH(QString, message);
        ScriptedPrompter sp;
        Employee e = person(no, name);
        e.store = store;
        QVERIFY(!employees::save(conn, e));
        QCOMPARE(sp.messages, QStringList{message});
        // The one row is E01 from init().
        QCOMPARE(partnerfixture::count("dian.yuangong"), 1);
    }

    void newOrdinaryUserGetsSevenRights()
    {
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(employees::save(conn, e));
        QStringList rows;
        // Sorting by qxid gives the order of insertion, so this case fixes the order of the
        // starting rights as well as their levels.
        conn.ForEach(Sql("SELECT lei, quanxian, ming FROM dian.qxian WHERE bianhao='E02' AND userid=:userid ORDER BY qxid"),
                     [&](const QSqlRecord& r) {
                         rows << r.value(0).toString() + ":" + r.value(1).toString() + ":" + r.value(2).toString();
                         return true;
                     });
        QCOMPARE(rows, (QStringList{"修改密码:3:张三", "单据草稿:3:张三", "进货单:3:张三", "零售单:3:张三",
                                    "销售单:3:张三", "会员信息:2:张三", "更换操作员:3:张三"}));
        QCOMPARE(partnerfixture::count("dian.qxian", "bianhao='E01'"), 0);  // the administrator gets none
        // One row with zero figures for each employee, E01 and E02.
        QCOMPARE(partnerfixture::count("dian.ygyeji", "shu=0 AND jine=0"), 2);
        QCOMPARE(stored(e.ygid, "yonghu"), QStringLiteral("1"));
        QCOMPARE(stored(e.ygid, "bangding"), QStringLiteral("0"));
        const QString mima = stored(e.ygid, "mima");
        QVERIFY(mima.startsWith("$argon2id$"));
        // An Argon2 hash contains a random salt, so two hashes of one password differ. The stored
        // value can be tested with verify() but not compared with a fresh hash.
        QCOMPARE(passwords::verify("pw-E02", mima), passwords::Match::Yes);
        QCOMPARE(partnerfixture::logTexts().last(), kLogAddEmployee);
    }

    void emptyPasswordRefusedOnAddKeptOnEdit()
    {
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        // The refused save leaves ygid unset, so the next save with a password is still an add.
        e.password.clear();
        QVERIFY(!employees::save(conn, e));
        QCOMPARE(sp.last(), kEmpPasswordEmpty);
        e.password = "first";
        QVERIFY(employees::save(conn, e));
        const QString before = stored(e.ygid, "mima");
        e.zhiwu = "店员";
        // Just the post is changed, and no new password is typed in. The unchanged hash shows that
        // nothing was hashed again, because a new salt would have given another value.
        QVERIFY(employees::save(conn, e));
        QCOMPARE(stored(e.ygid, "mima"), before);
        QCOMPARE(sp.last(), kEmpSaved);
        e.password = "second";
        QVERIFY(employees::save(conn, e));
        QCOMPARE(passwords::verify("second", stored(e.ygid, "mima")), passwords::Match::Yes);
    }

    void editDuplicatesToldApart()
    {
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(employees::save(conn, e));
        // E02 already has its id, so this is an edit that takes E01's number.
        e.bianhao = "E01";
        QVERIFY(!employees::save(conn, e));
        QCOMPARE(sp.last(), kEmpNumberTaken);
        // The number is put back first, so that the name is the one remaining clash.
        e.bianhao = "E02";
        e.ming = "老板";
        QVERIFY(!employees::save(conn, e));
        QCOMPARE(sp.last(), kEmpNameTaken);
    }

    void ordinaryUserCannotSetLevelOrOthersPassword_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("promote") << "level";
        QTest::newRow("other's password") << "password";
        QTest::newRow("new administrator") << "add admin";
    }
    void ordinaryUserCannotSetLevelOrOthersPassword()
    {
        QFETCH(QString, change);
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(employees::save(conn, e));
        const QString mima = stored(e.ygid, "mima");
        // E01 keeps the number but loses the administrator level. With the operate right granted
        // next, the refusal can come only from the administrator rule and not from a lacking
        // right.
        partnerfixture::signIn(kLevelUser);  // E01 as an ordinary user with the operate right
        partnerfixture::grant(kFnEmployees, 3);
        sp.clear();
        if (change == "add admin") {
            Employee n = person("E03", "李四", kLevelAdmin);
            QVERIFY(!employees::save(conn, n));
            QCOMPARE(partnerfixture::count("dian.yuangong"), 2);
        } else {
            // In the "promote" row the password is left empty, so the level is the one forbidden
            // change and the single expected message has a single cause.
            e.password = change == "password" ? "stolen" : QString();
            if (change == "level")
                e.jibie = kLevelAdmin;
            QVERIFY(!employees::save(conn, e));
            QCOMPARE(stored(e.ygid, "jibie"), kLevelUser);
            QCOMPARE(stored(e.ygid, "mima"), mima);
        }
        QCOMPARE(sp.messages, QStringList{rights::kAdminOnly});
    }

    void ownPasswordAndPlainFieldsByOrdinaryUser()
    {
        ScriptedPrompter sp;
        Employee self = person("E05", "自己");
        QVERIFY(employees::save(conn, self));
        partnerfixture::signIn(kLevelUser);
        // The employee number in theApp decides whose record counts as one's own. With E05 signed
        // in, the password change that was refused for another person is accepted.
        theApp.m_strYgBianhao = "E05";
        partnerfixture::grant(kFnEmployees, 3, "E05");
        self.password = "mine";
        self.zhiwu = "组长";
        QVERIFY(employees::save(conn, self));
        QCOMPARE(stored(self.ygid, "zhiwu"), QStringLiteral("组长"));
    }

    void noRightNoSave()
    {
        partnerfixture::signIn(kLevelUser);
        // Level 2 is one below operate and therefore not enough. Opening, saving and deleting each
        // show the refusal once.
        partnerfixture::grant(kFnEmployees, 2);
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(!employees::mayOpen(conn, 0));
        QVERIFY(!employees::save(conn, e));
        QVERIFY(!employees::remove(conn, adminId));
        QCOMPARE(sp.messages, (QStringList{rights::kRefusal, rights::kRefusal, rights::kRefusal}));
    }

    void lastAdministratorKept()
    {
        ScriptedPrompter sp;
        auto admin = employees::load(conn, adminId);
        // E01 is the sole administrator, so neither lowering the level nor deleting may succeed;
        // each has its own text.
        admin->jibie = kLevelUser;
        QVERIFY(!employees::save(conn, *admin));
        QCOMPARE(sp.last(), kEmpLastAdmin);
        QVERIFY(!employees::remove(conn, adminId));
        QCOMPARE(sp.last(), kEmpLastAdminDelete);
        QCOMPARE(stored(adminId, "jibie"), kLevelAdmin);

        Employee second = person("E02", "张三", kLevelAdmin);
        QVERIFY(employees::save(conn, second));
        // Loaded again so that the second attempt starts from the stored row. With E02 as a second
        // administrator the same change is now accepted.
        admin = employees::load(conn, adminId);
        admin->jibie = kLevelUser;
        QVERIFY(employees::save(conn, *admin));
        QCOMPARE(stored(adminId, "jibie"), kLevelUser);
    }

    void renameCarriesRights()
    {
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(employees::save(conn, e));
        e.bianhao = "E09";
        e.ming = "张九";
        QVERIFY(employees::save(conn, e));
        // Right rows hold both number and name, so an edit must carry both along. All seven
        // starting rights move, and none stays under E02.
        QCOMPARE(partnerfixture::count("dian.qxian", "bianhao='E09' AND ming='张九'"), 7);
        QCOMPARE(partnerfixture::count("dian.qxian", "bianhao='E02'"), 0);
        // The signed-in employee renamed keeps their rights.
        auto self = employees::load(conn, adminId);
        // Rights are looked up by the number in theApp, so renaming the signed-in employee must
        // update it too, or the session would go on under a number that no longer exists.
        self->bianhao = "B01";
        QVERIFY(employees::save(conn, *self));
        QCOMPARE(theApp.m_strYgBianhao, QStringLiteral("B01"));
    }

    void deleteUseTest()
    {
        ScriptedPrompter sp;
        Employee e = person("E02", "张三");
        QVERIFY(employees::save(conn, e));
        // A booking may name an employee in several columns. This one uses ygid3 and
        // deleteOfAnAdministrator() uses ygid1, so the use test has to look at both.
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.liushui (userid, ygid3) VALUES (:userid, :y)").bind("y", e.ygid)));
        QVERIFY(!employees::remove(conn, e.ygid));
        QCOMPARE(sp.last(), kEmpInUse);
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.liushui WHERE userid=:userid")));
        QVERIFY(employees::remove(conn, e.ygid));
        // Deleting E02 takes its seven rights and its figures row along. The single rows left in
        // the two counts below belong to E01.
        QCOMPARE(partnerfixture::count("dian.qxian"), 0);
        QCOMPARE(partnerfixture::count("dian.ygyeji"), 1);
        QCOMPARE(partnerfixture::count("dian.yuangong"), 1);
    }

    // An administrator named by a booking is refused as in use, whether or
    // not another administrator is left; only one in no booking meets the
    // last-administrator test. A refusal leaves the row where it was.
    void deleteOfAnAdministrator_data()
    {
        QTest::addColumn<bool>("second");    // another administrator besides E01
        QTest::addColumn<QString>("bookedIn");  // the table naming E01, or none
        QTest::addColumn<QString>("refusal");   // empty: deleted
        // Both refusals would apply here, since E01 is booked and also the last administrator; the
        // expected text shows that the use test comes first.
        QTest::newRow("sole, in the ledger") << false << "mingxi" << kEmpInUse;
        QTest::newRow("sole, in the journal") << false << "liushui" << kEmpInUse;
        QTest::newRow("sole, unbooked") << false << "" << kEmpLastAdminDelete;
        QTest::newRow("one of two, in the ledger") << true << "mingxi" << kEmpInUse;
        // With E02 left as administrator and no booking, E01 may be deleted, even though it is the
        // employee signed in.
        QTest::newRow("one of two, unbooked") << true << "" << QString();
    }
    void deleteOfAnAdministrator()
    {
        QFETCH(bool, second);
        QFETCH(QString, bookedIn);
        QFETCH(QString, refusal);
        ScriptedPrompter sp;
        if (second) {
            Employee e = person("E02", "张三", kLevelAdmin);
            QVERIFY(employees::save(conn, e));
        }
        // The two tables name the employee in different columns, ygid and ygid1. An empty bookedIn
        // matches neither branch and leaves E01 unbooked.
        if (bookedIn == "mingxi")
            QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.mingxi (userid, ygid, shouzhi, jine) VALUES (:userid, :y, '收入', 100)")
                                        .bind("y", adminId)));
        else if (bookedIn == "liushui")
            QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.liushui (userid, ygid1) VALUES (:userid, :y)").bind("y", adminId)));
        // Drops messages from saving the second administrator, so the list below holds those of
        // the delete alone.
        sp.clear();
        QCOMPARE(employees::remove(conn, adminId), refusal.isEmpty());
        QCOMPARE(sp.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // After a refusal the number must still be there; after a deletion stored() finds no row
        // and returns an empty string.
        QCOMPARE(stored(adminId, "bianhao"), refusal.isEmpty() ? QString() : QStringLiteral("E01"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestEmployees)
#include "tst_employees.moc"
