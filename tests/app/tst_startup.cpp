// The start-up sequence driven headless with scripted dialogs: a new
// computer registers and gets its account's rows exactly once however often
// it starts, a second copy is refused, a computer joins an existing account,
// the upgrade check decides as published, and the session log holds exactly
// its session's operations in order.
#include "app/DataFolder.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Registration.h"
#include "app/SessionLog.h"
#include "app/SignIn.h"
#include "app/Startup.h"
#include "app/Upgrade.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/schema/TableDef.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {
// Runs Startup::run without windows and checks what it leaves behind. Each test gives a ScriptedUi
// its machine name and answers, passes it to start(), then reads theApp, the database and the
// messages caught by a ScriptedPrompter. All tests share one database, set up once and never reset
// between them, so accounts, computers and published versions made by one test are still there for
// the next. Tests that need a new computer therefore pick an unused machine name, and tests that
// alter shared rows put them back. The names listed here are the tables whose row counts must not
// change on later starts.
const char* const kSeeded[] = {"yuangong", "ygyeji", "shezhi", "xiaopiao", "qxlei", "kemu", "qckemu",
                               "jldanwei", "dx_qianming", "spxsfangshi", "dx_moban", "cangku", "xt_pan"};

// The dialogs of start-up, answered by the test.
class ScriptedUi : public StartupUi {
public:
    // The identifier that start() reports for this computer. It also goes into the default account
    // and store names, so "m2" gives the account "shopm2" and the store "店m2".
    QString machine;
    std::function<bool()> onRegister;  // default: register a new account
    std::function<bool()> onLogin;     // default: admin with the default password
    // False makes confirmStore refuse without writing a row, which is how a computer ends up with
    // no store.
    bool bindStore = true;
    int registers = 0, logins = 0, stores = 0, notices = 0, bindingPrompts = 0;

    bool registerAccount(const QString& shibie) override
    {
        // Counted before onRegister is consulted, so a scripted refusal or a sign-in to an
        // existing account still shows up as one request.
        ++registers;
        if (onRegister)
            return onRegister();
        RegistrationForm f;
        f.yonghu = QStringLiteral("shop") + machine;
        f.ming = QStringLiteral("店") + machine;
        // Static, so the count runs on across all ScriptedUi objects and no two default
        // registrations share a phone number: the first gets 13900000001, the second 13900000002.
        static int registered = 0;
        f.dianhua = QStringLiteral("1390000%1").arg(++registered, 4, 10, QLatin1Char('0'));
        f.mima = f.repeat = QStringLiteral("pw");
        return Registration().submit(f, shibie);
    }
    void bindingPrompt() override { ++bindingPrompts; }
    bool employeeLogin() override
    {
        ++logins;
        if (onLogin)
            return onLogin();
        // Any outcome other than SignedIn becomes false, which Startup sees as a cancelled login.
        return EmployeeSignIn().attempt(level::kAdmin, QStringLiteral("admin"), QStringLiteral("tepul"))
            == EmployeeSignIn::Outcome::SignedIn;
    }
    bool confirmStore() override
    {
        ++stores;
        if (!bindStore)
            return false;
        // The row carries theApp.m_strShibie, so the computer's identifier has to be set before
        // this dialog is reached. A new did above 0 counts as confirmed.
        CAdoConn conn;
        return conn.Insert("dian.dian", {{"userid", 0}, {"ming", QStringLiteral("店") + machine}, {"tel", ""},
                                         {"dizhi", ""}, {"shibie", theApp.m_strShibie}}, "did") > 0;
    }
    void upgradeNotice() override { ++notices; }
    QStringList waits;
    QList<int> steps;  // the first-run progress, as shown
    void wait(const QString& text) override { waits << text; }
    void progress(const QString& text, int done, int steps_) override
    {
        // On a mismatch QCOMPARE marks the test as failed and returns from this function only, so
        // the start goes on and the step is missing from the list.
        QCOMPARE(text, QStringLiteral("正在准备数据..."));
        QCOMPARE(steps_, 7);
        steps << done;
    }
};
}

// Qt Test runs the private slots in the order they are declared, and with one shared database that
// order matters: see newComputerRegistersAndIsSeededOnce.
class TestStartup : public QObject {
    Q_OBJECT

    TestDb db;

    // Takes any query that yields a single number, not just counts; startChecksTheTablesVersion
    // reads the stored version through it.
    qint64 count(const QString& sql)
    {
        CAdoConnYonghu any;
        return any.Scalar(Sql(sql)).toLongLong();
    }
    // Uses the account in theApp at the moment of the call, so it needs a start that got as far as
    // having an account. With an empty m_strUserId the statement would end at "userid=".
    qint64 accountRows(const QString& table)
    {
        return count(QStringLiteral("SELECT count(*) FROM dian.%1 WHERE userid=%2").arg(table, theApp.m_strUserId));
    }
    // Expected counts are read from the template database rather than written as numbers, so
    // adding a template row needs no change in the tests.
    qint64 templateRows(const QString& table)
    {
        CAdoConnQtsys qtsys;
        return qtsys.Scalar(Sql(QStringLiteral("SELECT count(*) FROM ") + table)).toLongLong();
    }
    QString lock() const { return db.folder() + QStringLiteral("/run.lock"); }
    // The rows of every central table, by table.
    QMap<QString, qint64> rowCounts()
    {
        // Goes by the program's own table list, so a table added to the schema is covered without
        // a change here.
        QMap<QString, qint64> rows;
        for (const schema::Table& t : schema::centralTables())
            rows[t.qualified()] = count(QStringLiteral("SELECT count(*) FROM ") + t.qualified());
        return rows;
    }

    // One start of the program on computer `machine`.
    Startup::Outcome start(ScriptedUi& ui, int* exitCode = nullptr, const QString& lockPath = QString())
    {
        // The account id is cleared along with the session, so the id seen after the start was set
        // by that start and is not left over from the one before.
        theApp.clearSession();
        theApp.m_strUserId.clear();
        // Local on purpose: the single-instance lock ends with this object, which lets the tests
        // start again and again on the same lock path.
        Startup s;
        s.lockPath = lockPath.isEmpty() ? lock() : lockPath;
        // Stands in for the real machine's identifier, so one host can play several computers.
        s.identify = [&] { return ui.machine; };
        const Startup::Outcome out = s.run(ui);
        if (exitCode)
            *exitCode = s.exitCode();
        return out;
    }

    // Empties the table first, so exactly one version is published whatever an earlier call left.
    // A failing QVERIFY returns from this helper only; the calling test runs on, though it is
    // already marked as failed.
    void setPublished(int banben, int qiangzhi)
    {
        CAdoConnYonghu y;
        QVERIFY(y.ExecuteSQL(Sql("DELETE FROM yonghu.shengji")));
        QVERIFY(y.ExecuteSQL(Sql("INSERT INTO yonghu.shengji (ming, banben, qiangzhi, beizhu) VALUES (:m, :b, :q, '')")
                                 .bind("m", upgrade::kProduct)
                                 .bind("b", banben)
                                 .bind("q", qiangzhi)));
    }

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }

    // The first run writes the account's name cut to a signature's 6 bytes.
    void firstRunSignatureIsTheAccountNameCut()
    {
        // Nothing is handed this object, yet it receives the messages of the start, so it has to
        // exist before start() is called.
        ScriptedPrompter prompts;
        ScriptedUi ui;
        ui.machine = QStringLiteral("sig1");
        ui.onRegister = [] {
            RegistrationForm f;
            f.yonghu = QStringLiteral("shopsig1");
            f.ming = QStringLiteral("新开的小店铺");
            f.dianhua = QStringLiteral("13911112222");
            f.mima = f.repeat = QStringLiteral("pw");
            return Registration().submit(f, theApp.m_strShibie);
        };
        QCOMPARE(start(ui), Startup::Outcome::Ready);
        CAdoConn conn;
        // The limit counts two bytes for a Chinese character, so 6 bytes hold three: 新开的小店铺
        // becomes 新开的. Counted in UTF-8, at three bytes each, only two would fit.
        QCOMPARE(conn.Scalar(Sql("SELECT ming FROM dian.dx_qianming WHERE userid=:userid")).toString(), QStringLiteral("新开的"));
    }

    // Has to stay the first test that uses "m1": it expects one registration, and the computer is
    // known from here on.
    void newComputerRegistersAndIsSeededOnce()
    {
        ScriptedPrompter prompts;
        ScriptedUi ui;
        ui.machine = QStringLiteral("m1");
        QCOMPARE(start(ui), Startup::Outcome::Ready);
        // The first-run data steps through its progress box.
        QCOMPARE(ui.steps, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(ui.registers, 1);
        QCOMPARE(ui.logins, 1);
        QCOMPARE(ui.stores, 1);
        QCOMPARE(ui.bindingPrompts, 1);
        QCOMPARE(theApp.m_strDianMing, QStringLiteral("店m1"));
        QVERIFY(theApp.m_reportRequest.isEmpty());
        QCOMPARE(theApp.m_nVersion, 8000);
        // Kept in a local because every start() clears theApp.m_strUserId.
        const QString account = theApp.m_strUserId;

        for (const char* t : {"shezhi", "xiaopiao", "qxlei", "kemu", "jldanwei", "dx_moban"}) {
            // Checked first because an empty template table would let the comparison below pass as
            // 0 against 0.
            QVERIFY2(templateRows(t) > 0, t);
            QCOMPARE(accountRows(t), templateRows(t));
        }
        // qckemu has no template of its own; it gets one row for each kemu row.
        QCOMPARE(accountRows("qckemu"), templateRows("kemu"));
        // The join drops a row whose kmid does not belong to a kemu row of the same account, so
        // the full count shows that the references point at the account's own copies and that
        // every jine is 0.
        QCOMPARE(count("SELECT count(*) FROM dian.qckemu q JOIN dian.kemu k ON k.kmid=q.kmid AND k.userid=q.userid "
                       "WHERE q.jine=0 AND q.userid=" + account), templateRows("kemu"));
        QCOMPARE(count("SELECT count(*) FROM dian.xiaopiao WHERE logo<>0 AND userid=" + account), 0);
        QCOMPARE(count("SELECT count(*) FROM dian.dx_moban WHERE xt=1 AND userid=" + account), templateRows("dx_moban"));
        QCOMPARE(accountRows("yuangong"), 1);
        QCOMPARE(accountRows("ygyeji"), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.dx_qianming WHERE ming='店m1' AND userid=" + account), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.spxsfangshi WHERE fangshi='现金付款' AND userid=" + account), 1);
        QCOMPARE(count("SELECT count(*) FROM dian.cangku WHERE cangku='店m1' AND shibie='' AND userid=" + account), 1);
        QCOMPARE(accountRows("xt_pan"), 1);

        // The local folders are in place.
        QVERIFY(QFile::exists(CAdoConnQtsys::path()));
        QVERIFY(QFile::exists(CAdoConnPrint::path()));
        QVERIFY(QFileInfo(CRizhi::folder()).isDir());

        // Taken after the first start; both later starts are measured against these counts.
        QMap<QString, qint64> before;
        for (const char* t : kSeeded)
            before[t] = accountRows(t);

        // Second start: the computer is known; nothing is added.
        ScriptedUi again;
        again.machine = ui.machine;
        QCOMPARE(start(again), Startup::Outcome::Ready);
        QCOMPARE(again.registers, 0);
        QCOMPARE(again.stores, 0);
        QCOMPARE(theApp.m_strUserId, account);
        for (const char* t : kSeeded)
            QCOMPARE(accountRows(t), before[t]);
        QCOMPARE(count("SELECT count(*) FROM yonghu.shibie WHERE yhid=" + account), 1);

        // A table emptied later is filled again, and only that one.
        CAdoConn conn;
        // Only this table is emptied. The loop below then proves two things at once: its rows come
        // back in the same number, and the other tables gain none.
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.spxsfangshi WHERE userid=:userid")));
        QCOMPARE(start(again), Startup::Outcome::Ready);
        for (const char* t : kSeeded)
            QCOMPARE(accountRows(t), before[t]);
        // The prompter was never cleared, so this message still comes from the first start.
        QVERIFY(prompts.messages.contains(QStringLiteral("用户信息注册成功!")));
    }

    // A start that cannot hold the single-instance lock ends before anything
    // else, its message under the program's title: a second copy while one
    // runs, or a lock that cannot be made at all.
    void startWithoutTheLockIsRefused_data()
    {
        QTest::addColumn<bool>("lockMissing");  // the lock's folder cannot be made
        QTest::addColumn<QString>("message");
        QTest::newRow("second copy") << false << SingleInstance::kRunning;
        QTest::newRow("lock cannot be made") << true << SingleInstance::kFailed;
    }
    void startWithoutTheLockIsRefused()
    {
        QFETCH(bool, lockMissing);
        QFETCH(QString, message);
        ScriptedPrompter prompts;
        ScriptedUi first;
        first.machine = QStringLiteral("m1");
        // Stays in scope to the end of the test. In the "second copy" row it holds the lock; in
        // the other its lock file sits where a folder would be needed, so the path below it cannot
        // be created.
        Startup running;
        running.lockPath = lock();
        running.identify = [] { return QStringLiteral("m1"); };
        QCOMPARE(running.run(first), Startup::Outcome::Ready);

        prompts.clear();
        ScriptedUi second;
        second.machine = QStringLiteral("m1");
        int code = 0;
        // A file where the lock's folder would be.
        const QString lockPath = lockMissing ? lock() + QStringLiteral("/sub/run.lock") : QString();
        QCOMPARE(start(second, &code, lockPath), Startup::Outcome::Exit);
        QCOMPARE(code, 1);
        QCOMPARE(prompts.shown, QStringList{prompt::kAppTitle + QLatin1Char('|') + message});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Warning});
        // "m1" is already registered, so it would not be asked to register anyway. The missing
        // login and the empty waits are what show that the start ended before the sign-in and the
        // upgrade check.
        QCOMPARE(second.registers + second.logins, 0);
        QVERIFY(second.waits.isEmpty());
    }

    void computerJoinsAnExistingAccount()
    {
        ScriptedPrompter prompts;
        ScriptedUi owner;
        owner.machine = QStringLiteral("m2");
        QCOMPARE(start(owner), Startup::Outcome::Ready);
        const QString account = theApp.m_strUserId;

        ScriptedUi joiner;
        joiner.machine = QStringLiteral("m3");
        joiner.onRegister = [] {
            // Signs in with the name and password that the default registration gave "m2", from
            // inside the registration step, so "m3" is added to that account and no new one is
            // made.
            return AccountSignIn().attempt(QStringLiteral("shopm2"), QStringLiteral("pw")) == AccountSignIn::Outcome::SignedIn;
        };
        QCOMPARE(start(joiner), Startup::Outcome::Ready);
        QCOMPARE(theApp.m_strUserId, account);
        QCOMPARE(count("SELECT count(*) FROM yonghu.shibie WHERE shibie='m3' AND lid=2 AND yhid=" + account), 1);
        QCOMPARE(count("SELECT count(*) FROM yonghu.yhzk WHERE yhid=" + account), 1);
        QCOMPARE(accountRows("yuangong"), 1);
        // The store belongs to the computer, not the account: "m3" confirms its own even though
        // "m2" already has one.
        QCOMPARE(theApp.m_strDianMing, QStringLiteral("店m3"));
        QCOMPARE(accountRows("cangku"), 1);  // the account had one already
    }

    void startEnds_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // An empty message means that the messages are not checked for that row. Giving up the
        // login is an ordinary exit with code 0; the other two end with 1.
        QTest::newRow("registration cancelled") << "register" << 1 << "";
        QTest::newRow("login cancelled") << "login" << 0 << "";
        QTest::newRow("no store for this computer") << "store" << 1 << Startup::kNoStore;
    }
    void startEnds()
    {
        QFETCH(QString, step);
        QFETCH(int, code);
        QFETCH(QString, message);
        ScriptedPrompter prompts;
        ScriptedUi ui;
        // Gives "endregister", "endlogin" and "endstore", so each row begins as an unknown
        // computer and goes through registration.
        ui.machine = QStringLiteral("end") + step;
        if (step == "register")
            ui.onRegister = [] { return false; };
        if (step == "login")
            ui.onLogin = [] { return false; };
        ui.bindStore = step != "store";
        int exitCode = -1;
        QCOMPARE(start(ui, &exitCode), Startup::Outcome::Exit);
        QCOMPARE(exitCode, code);
        if (!message.isEmpty())
            QCOMPARE(prompts.shown.last(), prompt::kAppTitle + QLatin1Char('|') + message);
        // Registration has succeeded by now, so an account exists to count for; the cangku row
        // must still wait until a store is confirmed. After a cancelled registration there would
        // be no account id to query with.
        if (step == "store")
            QCOMPARE(accountRows("cangku"), 0);
    }

    // A server's tables must be the program's own version: older, not set up
    // or newer, the start stops with its message before it writes a row
    // (no sign-in row, no first-run rows). The embedded store upgrades
    // itself; a newer one is refused there too.
    void startChecksTheTablesVersion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("restore");
        QTest::addColumn<QString>("refusal");  // empty: the start goes on
        const int own = schema::centralVersion();
        const QString older = QStringLiteral("UPDATE dian.schema_version SET version=%1 WHERE part='central'");
        const QString current = older.arg(own);
        // The command names the settings file of this run (not the default
        // one), so that it upgrades the database the start was refused on.
        const QString command = QStringLiteral("mirl --init-db --settings ")
                                + QFileInfo(Database::settings().fileName).absoluteFilePath();
        const QString missing = QStringLiteral("数据库中还没有本程序的数据库结构(没有结构版本记录)。"
                                               "请先运行以下命令建立数据库结构,再启动本程序:\n\n")
                                + command;
        // The command is appended after both arg() calls, so a percent sign followed by a digit in
        // the settings path cannot be taken for a placeholder.
        const QString upgrade = QStringLiteral("数据库结构版本 %1 低于本程序需要的版本 %2。"
                                               "请先运行以下命令升级数据库结构,再启动本程序:\n\n")
                                    .arg(own - 1)
                                    .arg(own)
                                + command;
        // The control case: it writes the version already there, showing that the change and
        // restore steps do not cause a refusal themselves.
        QTest::newRow("current") << current << current << QString();
        QTest::newRow("older") << older.arg(own - 1) << current << (db.isPostgres() ? upgrade : QString());
        // The restore inserts only if the row is absent, because the embedded store has already
        // written it again during the start, while a refused server start has not.
        QTest::newRow("no version row")
            << "DELETE FROM dian.schema_version WHERE part='central'"
            << QStringLiteral("INSERT INTO dian.schema_version (part, version) SELECT 'central', %1 WHERE NOT EXISTS "
                              "(SELECT 1 FROM dian.schema_version WHERE part='central')")
                   .arg(own)
            << (db.isPostgres() ? missing : QString());
        QTest::newRow("newer") << older.arg(own + 1) << current
                               << QStringLiteral("数据库结构版本 %1 高于本程序支持的版本 %2,请升级程序。").arg(own + 1).arg(own);
        if (db.isPostgres()) {
            // A server nobody has set up: none of the catalogs is there.
            QStringList away, back;
            // The statements are joined with semicolons and split again in the test, so no single
            // statement may contain one.
            for (const QString& c : Database::catalogs()) {
                away << QStringLiteral("ALTER SCHEMA %1 RENAME TO %1_away").arg(c);
                back << QStringLiteral("ALTER SCHEMA %1_away RENAME TO %1").arg(c);
            }
            QTest::newRow("no tables") << away.join(';') << back.join(';') << missing;
        }
    }
    void startChecksTheTablesVersion()
    {
        QFETCH(QString, change);
        QFETCH(QString, restore);
        QFETCH(QString, refusal);
        ScriptedPrompter prompts;
        ScriptedUi ui;
        ui.machine = QStringLiteral("v1");
        QCOMPARE(start(ui), Startup::Outcome::Ready);  // a computer and account that start as usual
        const QMap<QString, qint64> before = rowCounts();

        CAdoConnYonghu y;
        for (const QString& sql : change.split(';'))
            QVERIFY(y.ExecuteSQL(Sql(sql)));
        prompts.clear();
        ScriptedUi again;
        again.machine = ui.machine;
        int code = -1;
        const Startup::Outcome out = start(again, &code);
        // Read before the restore, which writes the current version itself and would hide whether
        // the start had done so. Skipped after a refusal, when the table may be renamed away.
        const qint64 storedAfter = refusal.isEmpty()
            ? count("SELECT version FROM dian.schema_version WHERE part='central'") : 0;
        // Restored before anything is compared, because a failing QCOMPARE leaves the test at once
        // and the next rows would run on altered tables. rowCounts() below also needs the renamed
        // schemas back.
        for (const QString& sql : restore.split(';'))
            QVERIFY(y.ExecuteSQL(Sql(sql)));
        if (refusal.isEmpty()) {
            QCOMPARE(out, Startup::Outcome::Ready);
            QCOMPARE(int(storedAfter), schema::centralVersion());  // the embedded store upgraded itself
            return;
        }
        QCOMPARE(out, Startup::Outcome::Exit);
        QCOMPARE(code, 1);
        QCOMPARE(prompts.shown, QStringList{prompt::kAppTitle + QLatin1Char('|') + refusal});
        QCOMPARE(prompts.icons, QList<Prompter::Icon>{Prompter::Warning});
        QCOMPARE(again.registers + again.logins + again.stores, 0);
        QCOMPARE(rowCounts(), before);
    }

    void upgradeAtStartup_data()
    {
        QTest::addColumn<int>("banben");
        QTest::addColumn<int>("qiangzhi");
        QTest::addColumn<bool>("noticeOff");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("notices");
        // The program's own version is 8000, so the forced flag has no effect until 8001 is
        // published. From then on it ends the start even with the notice turned off.
        QTest::newRow("same version") << 8000 << 0 << false << true << 0;
        QTest::newRow("same version forced") << 8000 << 1 << false << true << 0;
        QTest::newRow("newer") << 8001 << 0 << false << true << 1;
        QTest::newRow("newer, notice off") << 8001 << 0 << true << true << 0;
        QTest::newRow("newer forced, notice off") << 8001 << 1 << true << false << 0;
    }
    void upgradeAtStartup()
    {
        QFETCH(int, banben);
        QFETCH(int, qiangzhi);
        QFETCH(bool, noticeOff);
        QFETCH(bool, ready);
        QFETCH(int, notices);
        ScriptedPrompter prompts;
        ScriptedUi ui;
        ui.machine = QStringLiteral("m1");
        QCOMPARE(start(ui), Startup::Outcome::Ready);  // the account and its notice row exist
        QVERIFY(upgrade::setNoticeOff(noticeOff));
        QCOMPARE(upgrade::noticeOff(), noticeOff);
        setPublished(banben, qiangzhi);
        prompts.clear();
        // The first start may have added the checking text as well; only the second start is
        // judged.
        ui.waits.clear();
        int code = -1;
        QCOMPARE(start(ui, &code) == Startup::Outcome::Ready, ready);
        QCOMPARE(ui.notices, notices);
        // The check says what it does while it reads, unless its notice is off.
        QCOMPARE(ui.waits.contains(upgrade::kChecking), !noticeOff);
        // The published version is stored in every case, also when the notice is off or the start
        // is ended.
        QCOMPARE(theApp.m_nServerVersion, banben);
        if (!ready) {
            QCOMPARE(code, 0);
            QCOMPARE(prompts.last(), QStringLiteral("发现新版本8001,请向软件供应商索取新版本安装。"));
        }
        // The next row's first start must find nothing newer: ui.notices counts both starts, and a
        // forced newer version would keep the first from being Ready.
        QVERIFY(upgrade::setNoticeOff(false));
        setPublished(8000, 0);
    }

    void sessionLogHoldsItsOwnOperations()
    {
        ScriptedPrompter prompts;
        ScriptedUi ui;
        ui.machine = QStringLiteral("m1");
        QCOMPARE(start(ui), Startup::Outcome::Ready);
        CAdoConn conn;
        const qint64 clerk = conn.Insert("dian.yuangong", {{"userid", 0}, {"bianhao", "c1"}, {"did", 0}, {"ming", QStringLiteral("小李")},
                                                           {"mima", "x"}, {"jibie", level::kUser}, {"yonghu", 1}, {"bangding", 0}}, "ygid");
        QVERIFY(clerk > 0);
        const QString admin = theApp.m_strYgid;
        // Swaps the employee id for a single write, so the entry falls within the running session
        // but belongs to someone else.
        const auto otherEmployeeDoes = [&](const QString& what) {
            theApp.m_strYgid = QString::number(clerk);
            QVERIFY(operationlog::write(what));
            theApp.m_strYgid = admin;
        };

        // First session: sign-in row, two operations, one of another employee.
        QVERIFY(operationlog::write(QStringLiteral("销售单")));
        otherEmployeeDoes(QStringLiteral("进货单"));
        QVERIFY(operationlog::write(QStringLiteral("单据红冲")));
        // Saved now because the second sign-in puts its own row id in theApp.m_nLoginRzid.
        const qint64 firstRow = theApp.m_nLoginRzid;
        QString firstPath;
        QVERIFY(CRizhi().WriteLogFile(&firstPath));

        // Second session of the same employee, very likely in the same second.
        theApp.clearSession();
        QCOMPARE(EmployeeSignIn().attempt(level::kAdmin, "admin", "tepul"), EmployeeSignIn::Outcome::SignedIn);
        QVERIFY(operationlog::write(QStringLiteral("调拨单")));
        QString secondPath;
        QVERIFY(CRizhi().WriteLogFile(&secondPath));
        // The file name cannot rest on the time of sign-in alone, or two sessions begun in the
        // same second would share one file.
        QVERIFY(firstPath != secondPath);

        // Checks that every line begins with the padded employee name and takes the text after the
        // last wide gap as the operation. Problems come back as a one-item list, so the failed
        // comparison prints them.
        const auto operations = [](const QString& path) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return QStringList{QStringLiteral("unreadable")};
            QStringList ops;
            for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (!line.startsWith(QStringLiteral("admin         ")))
                    return QStringList{QStringLiteral("bad line: ") + line};
                ops << line.section(QStringLiteral("               "), -1);
            }
            return ops;
        };
        // 登录 is the sign-in row itself. 进货单 is absent although it was written between the other
        // two, since it belongs to the clerk.
        QCOMPARE(operations(firstPath), (QStringList{"登录", "销售单", "单据红冲"}));
        QCOMPARE(operations(secondPath), (QStringList{"登录", "调拨单"}));

        // Each file name is on its own sign-in row, and only there.
        CAdoConnYonghu y;
        QCOMPARE(y.Scalar(Sql("SELECT wenjian FROM yonghu.rizhi WHERE rzid=:r").bind("r", firstRow)).toString(),
                 QFileInfo(firstPath).fileName());
        QCOMPARE(y.Scalar(Sql("SELECT wenjian FROM yonghu.rizhi WHERE rzid=:r").bind("r", theApp.m_nLoginRzid)).toString(),
                 QFileInfo(secondPath).fileName());
        // This account has further sign-in rows from earlier starts; exactly two with a file name
        // means that neither WriteLogFile call marked any of those.
        QCOMPARE(count("SELECT count(*) FROM yonghu.rizhi WHERE wenjian<>'' AND yhid=" + theApp.m_strUserId), 2);
        // Compared as QDir objects rather than strings, so a trailing slash makes no difference.
        QCOMPARE(QDir(QFileInfo(firstPath).absolutePath()), QDir(CRizhi::folder()));
    }

    void copyFolderReplacesAndKeeps()
    {
        const QString src = db.folder() + "/tpl/", dst = db.folder() + "/out/";
        QDir().mkpath(src + "Data/Logfile");
        QDir().mkpath(dst + "Data");
        // The file is closed, and so flushed, when f goes out of scope, before CopyFolder reads
        // it. QVERIFY works here because the lambda returns nothing; read() below returns a value
        // and reports failure as "missing" instead.
        const auto put = [](const QString& p, const QByteArray& b) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        put(src + "Data/qtsys.db", "new");
        put(dst + "Data/qtsys.db", "old");
        put(dst + "Data/mine.txt", "keep");
        QVERIFY(CDataPan::CopyFolder(src, dst));
        const auto read = [](const QString& p) {
            QFile f(p);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        QCOMPARE(read(dst + "Data/qtsys.db"), QByteArray("new"));
        QCOMPARE(read(dst + "Data/mine.txt"), QByteArray("keep"));
        // Logfile holds no files in the source, so this shows that empty folders are copied too.
        QVERIFY(QFileInfo(dst + "Data/Logfile").isDir());
        // A source folder that does not exist counts as success, not as an error.
        QVERIFY(CDataPan::CopyFolder(db.folder() + "/absent/", dst));
    }
};

MIRL_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
