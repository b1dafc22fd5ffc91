// Registration, employee sign-in, change of password and account login on
// the real schema: rows written, refusals with their exact texts, the
// four-failures rule, legacy digests upgraded, typed quotes kept harmless.
#include "app/Md5.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Registration.h"
#include "app/Passwords.h"
#include "app/SignIn.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
// Drives registration, employee sign-in, password change and account login through their own
// classes, then checks the rows written, the messages shown and the session in theApp. Most
// employee tests begin with newAccount, which registers an account with its first administrator,
// and addEmployee then adds others to the current account. The database is kept for the whole run,
// so names, phones and machine marks must not collide between tests. init clears the signed-in
// employee before each test, and a ScriptedPrompter takes the message boxes.
const QString kRefused = QStringLiteral("用户名密码错误!请确定选择相应的级别及正确的密码或该员工已设置为登录用户!");

// A form that passes every check as long as the name and phone are free. Refusal tests change one
// field of it, so that field alone explains the message.
RegistrationForm form(const QString& name, const QString& phone)
{
    RegistrationForm f;
    f.yonghu = name;
    f.ming = QStringLiteral("东街店");
    f.dianhua = phone;
    f.mima = QStringLiteral("账户密码1");
    f.repeat = f.mima;
    return f;
}
}

class TestSignIn : public QObject {
    Q_OBJECT

    TestDb db;
    // Not reset between tests, since the accounts stay in the database. It numbers the shop name,
    // the phone and the machine mark alike.
    int m_phone = 0;

    // An SQL count arrives as a QVariant; count below turns it into a number.
    QVariant scalar(const QString& sql)
    {
        CAdoConnYonghu any;  // no account rule: reads every catalog
        return any.Scalar(Sql(sql));
    }
    qint64 count(const QString& sql) { return scalar(sql).toLongLong(); }

    // A freshly registered account; theApp points at it, nobody signed in.
    QString newAccount()
    {
        // Takes the success message of the registration, so that it does not land in the list a
        // test compares.
        ScriptedPrompter prompts;
        // Pads the counter to eight digits, which with 139 makes the eleven a phone needs: counter
        // 1 gives 13900000001.
        const QString phone = QStringLiteral("139%1").arg(++m_phone, 8, 10, QLatin1Char('0'));
        Registration r;
        if (!r.submit(form(QStringLiteral("shop%1").arg(m_phone), phone), QStringLiteral("pc%1").arg(m_phone)))
            return {};
        // Drops the signed-in employee but keeps the account. The tests below count on this when
        // they clear the session and sign in again without setting the account.
        theApp.clearSession();
        return r.newAccountId();
    }

    // The employee goes to the account current in theApp, not to the userid 0 given here, so
    // m_strUserId must be set first. mima is stored as passed: hand in a digest or an empty
    // string, not the typed password. yonghu 1 lets the employee sign in and 0 does not. Returns
    // the new ygid.
    qint64 addEmployee(const QString& bianhao, const QString& mima, const QString& jibie, int yonghu)
    {
        CAdoConn conn;
        return conn.Insert("dian.yuangong",
                           {{"userid", 0}, {"bianhao", bianhao}, {"did", 0}, {"ming", bianhao}, {"mima", mima},
                            {"jibie", jibie}, {"yonghu", yonghu}, {"bangding", 0}},
                           "ygid");
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { theApp.clearSession(); }

    // ------------------------------------------------------------ registration

    void registrationWritesEveryRow()
    {
        ScriptedPrompter prompts;
        RegistrationForm f = form(QStringLiteral("alpha"), QStringLiteral("13800000001"));
        f.dizhi = QStringLiteral("解放路1号");
        Registration r;
        // The wait box stands while the rows are written and is gone before the result shows.
        QStringList busy;
        // Notes each switch of the box together with the number of messages shown so far. The
        // expected off0 means the box went away before the first message; had the message come
        // first, the entry would read off1.
        r.busy = [&](bool on) { busy << (on ? "on" : "off") + QString::number(prompts.messages.size()); };
        QVERIFY(r.submit(f, QStringLiteral("machine-a")));
        QCOMPARE(busy, (QStringList{"on0", "off0"}));
        QCOMPARE(prompts.messages, QStringList{QStringLiteral("用户信息注册成功!")});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Information});
        const QString id = r.newAccountId();
        // Registering also makes the new account the current one, which the store queries and the
        // sign-in further down depend on.
        QCOMPARE(theApp.m_strUserId, id);

        CAdoConnYonghu y;
        CRecordset rs = y.GetRecordSet(Sql("SELECT * FROM yonghu.yonghu WHERE yhid=:id").bind("id", id.toLongLong()));
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.GetCollect("yonghu"), QStringLiteral("alpha"));
        QCOMPARE(rs.GetCollect("mima"), CMd5().GetMd5String(f.mima));  // read by the SMS platform
        QCOMPARE(rs.GetCollect("ming"), f.ming);
        QCOMPARE(rs.GetCollect("dianhua"), f.dianhua);
        QCOMPARE(rs.GetCollect("dizhi"), f.dizhi);
        // Asked in SQL because a NULL fails the test qq='' and drops the row from the count.
        QCOMPARE(count("SELECT count(*) FROM yonghu.yonghu WHERE qq='' AND youjian='' AND yhid=" + id), 1);  // empty, not NULL
        QCOMPARE(rs.toInt("shenhe"), 0);
        QCOMPARE(rs.toInt("dxzt"), 1);
        QCOMPARE(rs.toInt("dxgl"), 0);

        const QString acct = QStringLiteral(" WHERE yhid=") + id;
        QCOMPARE(count("SELECT count(*) FROM yonghu.shibie" + acct + " AND lid=2 AND shibie='machine-a'"), 1);
        QCOMPARE(count("SELECT count(*) FROM yonghu.yhzk" + acct + " AND lid=2 AND bangding=0"), 1);
        // The ten messages of a new account appear twice, as the stock here and as a purchase line
        // in the ledger, and both must agree.
        QCOMPARE(count("SELECT count(*) FROM duanxin.cangku" + acct + " AND shu=10"), 1);
        QCOMPARE(count("SELECT count(*) FROM duanxin.mingxi" + acct + " AND shu=10 AND lei='购买'"), 1);

        CAdoConn store;
        // :userid is not bound here; the connection fills in the current account.
        rs = store.GetRecordSet(Sql("SELECT * FROM dian.yuangong WHERE userid=:userid"));
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.GetCollect("bianhao"), QStringLiteral("admin"));
        QCOMPARE(rs.GetCollect("ming"), QStringLiteral("admin"));
        QCOMPARE(rs.GetCollect("jibie"), level::kAdmin);
        QCOMPARE(rs.GetCollect("tel"), f.dianhua);
        QCOMPARE(rs.toInt("yonghu"), 1);
        QCOMPARE(rs.toInt("bangding"), 0);
        // The employee's password is an Argon2 hash from the start, unlike the account's MD5
        // digest above.
        QVERIFY(rs.GetCollect("mima").startsWith("$argon2id$"));
        // Kept before rs is reused for the next query. The ygyeji row must carry the same ygid.
        const qint64 ygid = rs.toInt("ygid");
        rs = store.GetRecordSet(Sql("SELECT ygid, shu, jine FROM dian.ygyeji WHERE userid=:userid"));
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.toInt("ygid"), ygid);
        QCOMPARE(rs.toDouble("shu"), 0.0);
        QCOMPARE(rs.toDouble("jine"), 0.0);

        // The new administrator signs in with the default password, and the hint shows.
        EmployeeSignIn s;
        // The hint depends on the account alone: nobody has signed in yet.
        QVERIFY(s.defaultPasswordHint());
        QCOMPARE(s.attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::SignedIn);
    }

    // Each case names one field to overwrite, the text it gets, and the message and input field
    // that must result. The enum is stored as int to fit the column type.
    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        using F = Registration::Field;
        QTest::newRow("no user name") << "yonghu" << "" << "请填写用户名!" << int(F::Yonghu);
        QTest::newRow("punctuation in name") << "yonghu" << "a'b" << "用户名不能为中文和标点符号" << int(F::Yonghu);
        QTest::newRow("no store") << "ming" << "" << "请填写姓名!" << int(F::Ming);
        QTest::newRow("no phone") << "dianhua" << "" << "请填写联系电话!" << int(F::Dianhua);
        QTest::newRow("no password") << "mima" << "" << "请填写密码!" << int(F::Mima);
        QTest::newRow("no repeat") << "repeat" << "" << "请重复填写密码!" << int(F::Repeat);
        QTest::newRow("passwords differ") << "repeat" << "other" << "两次输入密码不一致!" << int(F::Repeat);
        // Ten digits, one too few.
        QTest::newRow("short phone") << "dianhua" << "1380000000" << "手机号码不合规范,请确认11位号码且半角输入!" << int(F::Dianhua);
        // Eleven characters, so a check of the length alone would accept it; the digits have to be
        // half-width.
        QTest::newRow("full-width phone") << "dianhua" << "１３８００００００２１" << "手机号码不合规范,请确认11位号码且半角输入!" << int(F::Dianhua);
        // The phone of this case is free and the name of the next one is, so each refusal has a
        // single cause.
        QTest::newRow("name taken") << "yonghu" << "taken" << "该用户已存在!" << int(F::Yonghu);
        QTest::newRow("phone taken") << "dianhua" << "13800000099" << "预留电话已被注册!" << int(F::Dianhua);
    }
    void registrationRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, focus);
        {
            // Registers the account that the last two cases collide with, once for all data rows.
            // The inner block ends this prompter before the test makes its own.
            ScriptedPrompter quiet;
            if (!count("SELECT count(*) FROM yonghu.yonghu WHERE yonghu='taken'"))
                QVERIFY(Registration().submit(form("taken", "13800000099"), "machine-t"));
        }
        // Counted after that setup, so the comparison at the end sees only what the refused form
        // may have written.
        const qint64 accounts = count("SELECT count(*) FROM yonghu.yonghu");
        RegistrationForm f = form(QStringLiteral("fresh"), QStringLiteral("13800000021"));
        if (field == "yonghu") f.yonghu = value;
        if (field == "ming") f.ming = value;
        if (field == "dianhua") f.dianhua = value;
        if (field == "mima") f.mima = value;
        if (field == "repeat") f.repeat = value;
        ScriptedPrompter prompts;
        Registration r;
        QVERIFY(!r.submit(f, QStringLiteral("machine-x")));
        QCOMPARE(prompts.messages, QStringList{message});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Warning});
        QCOMPARE(int(r.focus()), focus);
        QCOMPARE(count("SELECT count(*) FROM yonghu.yonghu"), accounts);
        QCOMPARE(count("SELECT count(*) FROM yonghu.shibie WHERE shibie='machine-x'"), 0);
    }

    // A failure in the last catalog leaves no row in the others.
    void registrationIsOneUnit()
    {
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("ALTER TABLE duanxin.mingxi RENAME TO mingxi_off")));
        ScriptedPrompter prompts;
        // Kept in a variable so that the table gets its name back before any check can end the
        // test; otherwise later registrations would fail too.
        const bool ok = Registration().submit(form("halfway", "13800000077"), "machine-h");
        QVERIFY(any.ExecuteSQL(Sql(db.isPostgres() ? "ALTER TABLE duanxin.mingxi_off RENAME TO mingxi"
                                                   : "ALTER TABLE duanxin.mingxi_off RENAME TO mingxi")));
        QVERIFY(!ok);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.last() != QStringLiteral("用户信息注册成功!"));
        QCOMPARE(count("SELECT count(*) FROM yonghu.yonghu WHERE yonghu='halfway'"), 0);
        QCOMPARE(count("SELECT count(*) FROM yonghu.shibie WHERE shibie='machine-h'"), 0);
        // The number the failed account would have had is not known, so this looks for stock rows
        // that belong to no account at all.
        QCOMPARE(count("SELECT count(*) FROM duanxin.cangku c WHERE NOT EXISTS (SELECT 1 FROM yonghu.yonghu y WHERE y.yhid=c.yhid)"), 0);
        // The name is free again.
        QVERIFY(Registration().submit(form("halfway", "13800000077"), "machine-h"));
    }

    // What a registration cut off between the catalog files' commits leaves on
    // the embedded store (the account's file commits last): SMS and store rows
    // under the number it took, that number not issued. The next registration
    // takes the same number and keeps only its own rows.
    void registrationClearsWhatAnUnfinishedOneLeft()
    {
        // The embedded store keeps the last number issued in sqlite_sequence, so the next is seq +
        // 1. On PostgreSQL the highest id plus one is only a guess, because a sequence does not
        // take back the numbers used by rolled-back inserts.
        const qint64 next = count(db.isPostgres() ? "SELECT coalesce(max(yhid), 0) FROM yonghu.yonghu"
                                                  : "SELECT seq FROM yonghu.sqlite_sequence WHERE name='yonghu'") + 1;
        CAdoConnYonghu any;
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO duanxin.cangku (yhid, shu) VALUES (:y, 10)").bind("y", next)));
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO duanxin.mingxi (yhid, lei, shu) VALUES (:y, '购买', 10)").bind("y", next)));
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO dian.yuangong (userid, bianhao, ming, jibie) VALUES (:y, 'admin', 'admin', :j)")
                                   .bind("y", next).bind("j", level::kAdmin)));
        // ygid 0 belongs to no employee, which lets the join at the end tell this leftover from
        // the new row.
        QVERIFY(any.ExecuteSQL(Sql("INSERT INTO dian.ygyeji (userid, ygid, shu, jine) VALUES (:y, 0, 0, 0)").bind("y", next)));
        ScriptedPrompter prompts;
        Registration r;
        QVERIFY(r.submit(form("again", "13800000078"), "machine-g"));
        const QString id = r.newAccountId();
        if (!db.isPostgres())
            QCOMPARE(id.toLongLong(), next);  // the number comes again
        // One row each is expected; a leftover that was kept would make it two. The statement is
        // appended to both sides so that a failure shows which table is wrong.
        for (const char* sql : {"SELECT count(*) FROM duanxin.cangku WHERE yhid=%1", "SELECT count(*) FROM duanxin.mingxi WHERE yhid=%1",
                                "SELECT count(*) FROM dian.yuangong WHERE userid=%1", "SELECT count(*) FROM dian.ygyeji WHERE userid=%1"})
            QCOMPARE(QString::number(count(QString::fromLatin1(sql).arg(id))) + ' ' + sql, QStringLiteral("1 ") + sql);
        // A count of one could still be the leftover. Only the row written by the new registration
        // joins to the new employee.
        QCOMPARE(count("SELECT count(*) FROM dian.ygyeji g JOIN dian.yuangong y ON y.ygid=g.ygid AND y.userid=g.userid WHERE g.userid=" + id), 1);
    }

    // ------------------------------------------------------------ employee sign-in

    void employeeSignInSucceeds()
    {
        const QString account = newAccount();
        QVERIFY(!account.isEmpty());
        theApp.m_strUserId = account;
        ScriptedPrompter prompts;
        EmployeeSignIn s;
        QCOMPARE(s.attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::SignedIn);
        // A successful sign-in shows no message at all.
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(theApp.m_strYgBianhao, QStringLiteral("admin"));
        QCOMPARE(theApp.m_strJibie, level::kAdmin);
        QVERIFY(!theApp.m_strYgid.isEmpty());
        // Only the length is compared, as the time itself differs from run to run.
        QCOMPARE(theApp.m_strLoginTime.size(), 19);
        CAdoConnYonghu y;
        // Sign-in leaves the key of its log row in theApp, and the row is looked up by that key
        // alone.
        const CRecordset rs = y.GetRecordSet(Sql("SELECT yhid, lid, ygid, neirong, wenjian FROM yonghu.rizhi WHERE rzid=:r").bind("r", theApp.m_nLoginRzid));
        QCOMPARE(rs.GetRecordCount(), 1);
        QCOMPARE(rs.GetCollect("yhid"), account);
        QCOMPARE(rs.toInt("lid"), 2);
        QCOMPARE(rs.GetCollect("ygid"), theApp.m_strYgid);
        QCOMPARE(rs.GetCollect("neirong"), operationlog::kLogin);
        QCOMPARE(rs.GetCollect("wenjian"), QString());
    }

    // Every case must end in the same text, whatever was wrong, so the message does not give away
    // which part failed.
    void employeeSignInRefusals_data()
    {
        QTest::addColumn<QString>("jibie");
        QTest::addColumn<QString>("bianhao");
        QTest::addColumn<QString>("mima");
        QTest::newRow("wrong level") << level::kUser << "admin" << "tepul";
        QTest::newRow("wrong password") << level::kAdmin << "admin" << "tepul2";
        QTest::newRow("case of password") << level::kAdmin << "admin" << "TEPUL";
        QTest::newRow("unknown number") << level::kAdmin << "nobody" << "tepul";
        // The stored password is empty as well, so a plain comparison would match. An employee
        // without a password cannot sign in.
        QTest::newRow("empty password") << level::kUser << "nopass" << "";
        // Number, rank and password are all right here; yonghu 0 alone causes the refusal.
        QTest::newRow("not a system user") << level::kUser << "clerk" << "clerk1";
        // Correct in every part, but for an employee of the other account.
        QTest::newRow("other account's employee") << level::kUser << "elsewhere" << "else1";
        // Typed quotes never change the statement.
        QTest::newRow("number closes quote") << level::kAdmin << "admin' OR '1'='1" << "x";
        QTest::newRow("number comments out") << level::kAdmin << "admin'--" << "x";
        QTest::newRow("password closes quote") << level::kAdmin << "admin" << "' OR '1'='1";
        // The digest of the right password is itself just a wrong password.
        QTest::newRow("password as digest") << level::kAdmin << "admin" << CMd5().GetMd5String("tepul");
        QTest::newRow("level closes quote") << "系统管理员' OR '1'='1" << "admin" << "x";
        // The password is right, so only the rank can refuse. Pasted into the statement, this text
        // would have matched the administrator.
        QTest::newRow("level or-clause, right password") << "x' OR jibie='系统管理员" << "admin" << "tepul";
    }
    void employeeSignInRefusals()
    {
        QFETCH(QString, jibie);
        QFETCH(QString, bianhao);
        QFETCH(QString, mima);
        const QString other = newAccount();
        // Accounts are switched before each addEmployee, since it writes to the current one. The
        // second account stays current for the attempt.
        theApp.m_strUserId = other;
        addEmployee("elsewhere", CMd5().GetMd5String("else1"), level::kUser, 1);
        const QString account = newAccount();
        theApp.m_strUserId = account;
        addEmployee("clerk", CMd5().GetMd5String("clerk1"), level::kUser, 0);
        addEmployee("nopass", QString(), level::kUser, 1);
        // Taken after all the setup; a refused attempt must not add a log row.
        const qint64 logRows = count("SELECT count(*) FROM yonghu.rizhi");

        ScriptedPrompter prompts;
        EmployeeSignIn s;
        QCOMPARE(s.attempt(jibie, bianhao, mima), EmployeeSignIn::Outcome::Refused);
        QCOMPARE(prompts.messages, QStringList{kRefused});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Warning});
        QCOMPARE(s.failCount(), 1);
        // A refusal leaves no trace of the employee in the session.
        QVERIFY(theApp.m_strYgBianhao.isEmpty());
        QVERIFY(theApp.m_strYgid.isEmpty());
        QCOMPARE(count("SELECT count(*) FROM yonghu.rizhi"), logRows);
    }

    // The counter goes 1, 2, 3, 4 with ordinary refusals, and the next attempt is turned away
    // before the password can matter. The missing number comes first and leaves the counter at 0,
    // or the loop's first check would see 2.
    void fourFailuresEndTheProgram()
    {
        theApp.m_strUserId = newAccount();
        ScriptedPrompter prompts;
        EmployeeSignIn s;
        QCOMPARE(s.attempt(level::kAdmin, "", "x"), EmployeeSignIn::Outcome::NeedNumber);  // never counts
        QCOMPARE(prompts.last(), QStringLiteral("请填写用户名编号(工号)!"));
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(s.attempt(level::kAdmin, "admin", "wrong"), EmployeeSignIn::Outcome::Refused);
            QCOMPARE(s.failCount(), i);
        }
        // The fifth press ends the program, even with the right password.
        QCOMPARE(s.attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::TooManyAttempts);
        QCOMPARE(prompts.last(), QStringLiteral("请不要试图重复登录系统!"));
        QCOMPARE(prompts.icons.first(), Prompter::Warning);  // the number missing
        QCOMPARE(prompts.icons.last(), Prompter::Error);
        QVERIFY(theApp.m_strYgBianhao.isEmpty());
        // A new dialog counts from 0 again.
        EmployeeSignIn again;
        QCOMPARE(again.attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::SignedIn);
    }

    // Each attempt uses a new EmployeeSignIn, so the refusal at the start does not count against
    // the later ones.
    void legacyDigestIsReplacedAtSignIn()
    {
        theApp.m_strUserId = newAccount();
        const qint64 ygid = addEmployee("old", CMd5().GetMd5String(QStringLiteral("旧密码9")), level::kUser, 1);
        ScriptedPrompter prompts;
        QCOMPARE(EmployeeSignIn().attempt(level::kUser, "old", "wrong"), EmployeeSignIn::Outcome::Refused);
        // Reads the stored password afresh at each call. :g is bound here, while the connection
        // supplies :userid.
        const auto stored = [&] {
            CAdoConn c;
            return c.Scalar(Sql("SELECT mima FROM dian.yuangong WHERE ygid=:g AND userid=:userid").bind("g", ygid)).toString();
        };
        QCOMPARE(stored(), CMd5().GetMd5String(QStringLiteral("旧密码9")));  // a refusal changes nothing
        QCOMPARE(EmployeeSignIn().attempt(level::kUser, "old", QStringLiteral("旧密码9")), EmployeeSignIn::Outcome::SignedIn);
        const QString hash = stored();
        QVERIFY2(hash.startsWith("$argon2id$"), qPrintable(hash));
        // The new value is not the old digest with a prefix put before it.
        QVERIFY(!hash.contains(CMd5().GetMd5String(QStringLiteral("旧密码9"))));
        theApp.clearSession();
        QCOMPARE(EmployeeSignIn().attempt(level::kUser, "old", QStringLiteral("旧密码9")), EmployeeSignIn::Outcome::SignedIn);
        // Argon2 salts each hash, so hashing the same password again would give another string.
        // Equality shows that the row was left alone.
        QCOMPARE(stored(), hash);  // an Argon2 row is not rewritten
    }

    // The program's own hashes carry libsodium's interactive limits (the
    // test databases hash at the minimum to save time); both verify.
    void programHashesAtInteractiveCost()
    {
        // The cost is a setting of the whole process. It goes back to the minimum before the first
        // check, so a failure here does not slow the tests that follow.
        passwords::setHashCost(passwords::HashCost::Interactive);
        const QString strong = passwords::hash(QStringLiteral("店长密码"));
        passwords::setHashCost(passwords::HashCost::Minimum);
        // m is counted in KiB, so 65536 is 64 MiB, and t=2 means two passes.
        QVERIFY2(strong.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,")), qPrintable(strong));
        // Verified while the minimum is set: the limits come from the hash string, not from the
        // current setting.
        QCOMPARE(passwords::verify(QStringLiteral("店长密码"), strong), passwords::Match::Yes);
        QCOMPARE(passwords::verify(QStringLiteral("店长密码"), passwords::hash(QStringLiteral("店长密码"))), passwords::Match::Yes);
    }

    // ------------------------------------------------------------ change of password

    void changePassword_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong old") << "nope" << "n1" << "n1" << "原密码不正确!";
        // Both the old password and the repeat are wrong, and the old one is reported first.
        QTest::newRow("wrong old and mismatch") << "nope" << "n1" << "n2" << "原密码不正确!";
        QTest::newRow("old closes quote") << "' OR '1'='1" << "n1" << "n1" << "原密码不正确!";
        // The two differ only in case, which is enough for a mismatch.
        QTest::newRow("mismatch") << "tepul" << "n1" << "N1" << "重复新密码与新密码不一致!";
        // The repeat matches, so the emptiness of the new password is the sole reason.
        QTest::newRow("empty new") << "tepul" << "" << "" << "新密码不能为空!";
        // A quote and Chinese characters must come through the change intact; the test signs in
        // with this text afterwards.
        QTest::newRow("changed") << "tepul" << "新的'密码" << "新的'密码" << "密码修改成功!";
    }
    void changePassword()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        theApp.m_strUserId = newAccount();
        // Another employee whose password must stay as it is.
        addEmployee("keep", CMd5().GetMd5String("keep1"), level::kUser, 1);
        ScriptedPrompter prompts;
        QCOMPARE(EmployeeSignIn().attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::SignedIn);
        QVERIFY(EmployeeSignIn::firstPasswordInUse());
        // Folds every refusal into false, so the same checks below serve all the cases and simply
        // turn round with the outcome.
        const bool changed = PasswordChange().change(oldPw, newPw, repeat) == PasswordChange::Outcome::Changed;
        QCOMPARE(EmployeeSignIn::firstPasswordInUse(), !changed);
        // The sign-in above was silent, so the list holds the message of the change and nothing
        // else.
        QCOMPARE(prompts.messages, QStringList{message});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{changed ? Prompter::Information : Prompter::Warning});
        QCOMPARE(EmployeeSignIn().defaultPasswordHint(), !changed);
        theApp.clearSession();
        // The old password works exactly when the change was refused.
        QCOMPARE(EmployeeSignIn().attempt(level::kAdmin, "admin", "tepul") == EmployeeSignIn::Outcome::SignedIn, !changed);
        theApp.clearSession();
        if (changed) {
            QCOMPARE(EmployeeSignIn().attempt(level::kAdmin, "admin", newPw), EmployeeSignIn::Outcome::SignedIn);
            QVERIFY(!EmployeeSignIn::firstPasswordInUse());
        }
        theApp.clearSession();
        // The other employee's password survives, so the update reached one employee and not the
        // whole account.
        QCOMPARE(EmployeeSignIn().attempt(level::kUser, "keep", "keep1"), EmployeeSignIn::Outcome::SignedIn);
        QVERIFY(!EmployeeSignIn::firstPasswordInUse());  // an ordinary user never has it
    }

    // ------------------------------------------------------------ account login

    void accountLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << "acct" << "账户密码1" << "";
        QTest::newRow("no name") << "" << "账户密码1" << "请填写用户名!";
        QTest::newRow("wrong password") << "acct" << "账户密码2" << "用户名或密码错误!";
        QTest::newRow("unknown name") << "ghost" << "账户密码1" << "用户名或密码错误!";
        QTest::newRow("empty password") << "acct" << "" << "用户名或密码错误!";
        QTest::newRow("name closes quote") << "acct' OR '1'='1" << "x" << "用户名或密码错误!";
        QTest::newRow("name comments out") << "acct'--" << "x" << "用户名或密码错误!";
        QTest::newRow("password closes quote") << "acct" << "' OR '1'='1" << "用户名或密码错误!";
        // The account's password is stored as this very digest, so typing it would succeed if the
        // typed text were compared unhashed.
        QTest::newRow("password as digest") << "acct" << CMd5().GetMd5String(QStringLiteral("账户密码1")) << "用户名或密码错误!";
    }
    void accountLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // The account is made by the first case and reused by the rest, as its name and phone can
        // be registered only once.
        if (!count("SELECT count(*) FROM yonghu.yonghu WHERE yonghu='acct'")) {
            ScriptedPrompter quiet;
            QVERIFY(Registration().submit(form("acct", "13700000001"), "machine-acct"));
        }
        const QString id = scalar("SELECT yhid FROM yonghu.yonghu WHERE yonghu='acct'").toString();
        // Registering has already set the current account. It is emptied so that the id found
        // afterwards can only come from the login.
        theApp.m_strUserId.clear();
        theApp.m_bLoggedIn = 0;
        ScriptedPrompter prompts;
        AccountSignIn s;
        const AccountSignIn::Outcome out = s.attempt(name, password);
        if (message.isEmpty()) {
            QCOMPARE(out, AccountSignIn::Outcome::SignedIn);
            QVERIFY(prompts.messages.isEmpty());
            QCOMPARE(theApp.m_strUserId, id);
            QCOMPARE(theApp.m_bLoggedIn, 1);
        } else {
            QVERIFY(out != AccountSignIn::Outcome::SignedIn);
            QCOMPARE(prompts.messages, QStringList{message});
            // A refused login leaves no account behind in the session.
            QVERIFY(theApp.m_strUserId.isEmpty());
            QCOMPARE(theApp.m_bLoggedIn, 0);
        }
    }

    // The account dialog has the same rule as the employee's: four refusals, then the right
    // password no longer helps. The result does not depend on accountLogin having registered acct,
    // because an unknown name is refused in the same way.
    void accountLoginFourFailures()
    {
        ScriptedPrompter prompts;
        AccountSignIn s;
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s.attempt("acct", "bad"), AccountSignIn::Outcome::Refused);
        QCOMPARE(s.attempt("acct", QStringLiteral("账户密码1")), AccountSignIn::Outcome::TooManyAttempts);
        QCOMPARE(prompts.last(), QStringLiteral("请不要试图重复登录系统!"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestSignIn)
#include "tst_signin.moc"
