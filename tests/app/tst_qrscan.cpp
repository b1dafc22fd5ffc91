// QR sign-in, binding and release on both engines. The tests stand in for the
// phone: they write the wx_smlog rows the cloud service would write and let
// the dialogs poll them.
#include "app/MirlApp.h"
#include "app/PhoneBinding.h"
#include "app/QrScan.h"
#include "app/ui/BangdingDlg.h"
#include "app/ui/EwmDlg.h"
#include "app/ui/QrLoginPanel.h"
#include "app/ui/SjkhdDlg.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Drives the scan dialogs, the login panel and the phonebinding functions against a test database.
// A test lets a dialog or panel draw its code, writes or updates the wx_smlog row for that code,
// and calls pollNow() itself instead of waiting for the timer. It then checks the outcome in the
// tables, in theApp and in the messages caught by ScriptedPrompter. The tables and theApp are
// shared by all tests, so init() resets them first. For modal dialogs the reaction must be queued
// with whenShown() before the call that blocks.
const qint64 kAccount = 7;
const qint64 kOtherAccount = 8;
// Also the number of the "admin" employee, so a scan that verifies the account's phone finds
// somebody to sign in.
const QString kAccountPhone = QStringLiteral("13900000001");
const QString kClerkPhone = QStringLiteral("13900000002");
// Belongs to an employee of the account whose yonghu flag is 0, so the phone is known but must not
// sign in.
const QString kBlockedPhone = QStringLiteral("13900000003");
}

// QtTest calls initTestCase() once and init() before each test, and before each row of a test with
// data, so rows cannot influence one another through the tables.
class TestQrScan : public QObject {
    Q_OBJECT

    TestDb db;
    CAdoConnYonghu any;  // free statements for setting up and checking

    // A failing QVERIFY2 here records the failure but returns only from this helper; the calling
    // test runs on.
    void exec(const QString& text, const QVariantMap& binds = {})
    {
        Sql sql(text);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            sql.bind(it.key(), it.value());
        QVERIFY2(any.ExecuteSQL(sql), qPrintable(any.lastError() + " in " + text));
    }
    // toLongLong() turns a null or missing value into 0, so a result of 0 does not prove that a
    // row exists. Where that matters, a count(*) is needed as well, as at the end of
    // reminderSwitch().
    qint64 scalar(const QString& text, const QVariantMap& binds = {})
    {
        Sql sql(text);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            sql.bind(it.key(), it.value());
        return any.Scalar(sql).toLongLong();
    }

    // What the cloud service writes when a phone opens the address.
    void phoneAnswers(const QString& code, qint64 account, const QString& phone, int torf)
    {
        // torf is 0 while the phone has only opened the address and 1 once the scan is confirmed.
        // Each call inserts a row of its own; moving a row from 0 to 1 is done with an UPDATE in
        // the tests.
        exec(QStringLiteral("INSERT INTO zdq.wx_smlog (userid, fujiama, dianhua, torf) VALUES (:u, :c, :p, :t)"),
             {{"u", account}, {"c", code}, {"p", phone}, {"t", torf}});
    }
    qint64 rowsOfCode(const QString& code)
    {
        // Counts the rows of a code for every account, so a result of 0 also covers rows that name
        // a different userid.
        return scalar(QStringLiteral("SELECT count(*) FROM zdq.wx_smlog WHERE fujiama=:c"), {{"c", code}});
    }
    qint64 signInRows()
    {
        // Counts only the log entries of kAccount whose text is the sign-in one; init() empties
        // the log, so 1 means exactly one sign-in in the current test or row.
        return scalar(QStringLiteral("SELECT count(*) FROM yonghu.rizhi WHERE yhid=:y AND neirong=:n"),
                      {{"y", kAccount}, {"n", QStringLiteral("登录")}});
    }

    // Runs `drive` once the modal dialog of `className` is on screen.
    void whenShown(const char* className, std::function<void(QWidget*)> drive)
    {
        // A modal dialog blocks its caller, so the reaction has to come from a timer that fires in
        // the dialog's own event loop. Looking every 20 ms also covers dialogs that take a while
        // to appear. Call this before opening the dialog; afterwards would be too late.
        auto* timer = new QTimer(this);
        timer->setInterval(20);
        // Captured by value, because the callback runs after whenShown() has returned and its
        // parameters are gone.
        connect(timer, &QTimer::timeout, this, [=] {
            if (QWidget* w = uitest::topLevel(className)) {
                // Stopped before `drive` runs, so that an event loop entered from there cannot
                // trigger the callback a second time. deleteLater() is used because the timer is
                // still emitting its signal here.
                timer->stop();
                timer->deleteLater();
                drive(w);
            }
        });
        timer->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The schema has to be in place before `any` connects, since every helper above works
        // through that connection.
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        any.Connect();
    }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        for (const char* t : {"dian.yuangong", "dian.tishi", "dian.qxian", "yonghu.yonghu", "yonghu.yhzk", "yonghu.rizhi", "zdq.wx_smlog"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Leaves a session with an account chosen but no employee signed in, the state from which
        // the scan starts.
        theApp.clearSession();
        theApp.m_strUserId = QString::number(kAccount);
        // Two accounts, so that tests can tell "right code, wrong account" and "phone of another
        // account" from a real match.
        exec(QStringLiteral("INSERT INTO yonghu.yonghu (yhid, yonghu, mima, dianhua) VALUES (:a, 'shop', '', :p), (:b, 'other', '', '13900000009')"),
             {{"a", kAccount}, {"b", kOtherAccount}, {"p", kAccountPhone}});
        // The account starts out as bound; reminderSwitch() sets the flag back to 0 to get the
        // unbound case.
        exec(QStringLiteral("INSERT INTO yonghu.yhzk (yhid, lid, bangding) VALUES (:a, 2, 1)"), {{"a", kAccount}});
        // :b is used twice, so an employee's ming equals its bianhao.
        const QString emp = QStringLiteral("INSERT INTO dian.yuangong (userid, bianhao, ming, mima, tel, jibie, yonghu, bangding) "
                                           "VALUES (:u, :b, :b, '', :t, :j, :y, 0)");
        // The administrator shares the account's phone while the clerk has a different one.
        // bindAndReleaseEmployeePhone() depends on this difference.
        exec(emp, {{"u", kAccount}, {"b", "admin"}, {"t", kAccountPhone}, {"j", level::kAdmin}, {"y", 1}});
        exec(emp, {{"u", kAccount}, {"b", "clerk"}, {"t", kClerkPhone}, {"j", level::kUser}, {"y", 1}});
        exec(emp, {{"u", kAccount}, {"b", "blocked"}, {"t", kBlockedPhone}, {"j", level::kUser}, {"y", 0}});
        // Has the phone of account 8 and full rights there, yet must stay invisible to account 7.
        exec(emp, {{"u", kOtherAccount}, {"b", "stranger"}, {"t", QStringLiteral("13900000009")}, {"j", level::kAdmin}, {"y", 1}});
    }

    // ---------------------------------------------------------------- the scan dialog

    void scanDialogWaitsForItsOwnConfirmedRow_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("waitText");
        // The address parts are written out as literals: 13900000002 is kClerkPhone and 7 is
        // kAccount, so changing a constant means changing these rows too.
        QTest::newRow("bind") << qrscan::kBindPrompt << "action=bangding&lid=2&dianhua=13900000002&userid=7" << qrscan::kWaitCode;
        QTest::newRow("release") << qrscan::kReleasePrompt << "action=jiechu&lid=2&dianhua=13900000002&userid=7" << qrscan::kWaitCode;
        // The sign-in address carries no phone, although the test sets m_strPhone for this row as
        // well.
        QTest::newRow("sign-in") << qrscan::kSignInPrompt << "action=log&lid=2&userid=7" << qrscan::kWaitVerify;
    }
    void scanDialogWaitsForItsOwnConfirmedRow()
    {
        QFETCH(QString, prompt);
        QFETCH(QString, action);
        QFETCH(QString, waitText);
        ScriptedPrompter prompter;
        // A confirmation left from an earlier scan of the same account.
        phoneAnswers(QStringLiteral("oldcode"), kAccount, kClerkPhone, 1);

        CEwmDlg dlg;
        // Prompt and phone are set before show(), because the address checked below depends on
        // both: the prompt selects the action, and the phone fills dianhua.
        dlg.m_strPrompt = prompt;
        dlg.m_strPhone = kClerkPhone;
        dlg.show();
        QVERIFY(dlg.session());
        const QString code = dlg.session()->code();
        QVERIFY(dlg.session()->url().contains(action + "&fujiama=" + code));
        QCOMPARE(dlg.pollTimer()->interval(), 1500);
        QVERIFY(dlg.pollTimer()->isActive());

        // Only the row with "oldcode" exists so far. Account, phone and torf=1 all fit, so a poll
        // that ignored the code would wrongly accept here.
        dlg.pollNow();
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.waitText().isEmpty());

        // Our code, but confirmed for another account: not ours.
        phoneAnswers(code, kOtherAccount, kClerkPhone, 1);
        dlg.pollNow();
        QVERIFY(dlg.isVisible());

        phoneAnswers(code, kAccount, kClerkPhone, 0);  // the phone opened the address
        dlg.pollNow();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.waitText(), waitText);

        // The userid condition is needed because two rows carry this code by now; the one of the
        // other account already has torf=1 and has to stay as it is.
        exec(QStringLiteral("UPDATE zdq.wx_smlog SET torf=1 WHERE fujiama=:c AND userid=:u"), {{"c", code}, {"u", kAccount}});
        dlg.pollNow();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        // The phone is taken from the confirmed row, and the sign-in by scan later looks up the
        // employee by it.
        QCOMPARE(dlg.verifiedPhone(), kClerkPhone);
        QCOMPARE(rowsOfCode(code), 0);  // the code is spent
        QVERIFY(prompter.messages.isEmpty());
    }

    void bindWithoutPhoneLeavesItEmptyInTheAddress()
    {
        CEwmDlg dlg;
        dlg.m_strPrompt = qrscan::kBindPrompt;
        dlg.show();
        // The dianhua key stays in the address with an empty value instead of being dropped.
        QVERIFY(dlg.session()->url().contains("dianhua=&userid=7&fujiama="));
    }

    // At least 128 bits: 26 symbols of a 32-symbol alphabet, every symbol
    // drawn in every place.
    void codesAreFreshAndUnguessable()
    {
        QSet<QString> seen;
        QSet<QChar> symbols;
        // 200 codes of 26 symbols give 5200 draws, about 162 for each of the 32 symbols, so a
        // symbol missing by pure chance is practically impossible.
        for (int i = 0; i < 200; ++i) {
            const QString c = qrscan::newCode();
            QCOMPARE(c.size(), qrscan::kCodeLength);
            QVERIFY(!seen.contains(c));
            seen.insert(c);
            for (QChar ch : c)
                symbols.insert(ch);
        }
        QCOMPARE(symbols.size(), 32);
        // One of 32 symbols carries 5 bits: 26 * 5 = 130 bits, whereas 25 symbols would give only
        // 125.
        QVERIFY(qrscan::kCodeLength * 5 >= 128);
    }

    // https unless the setting names plain http itself.
    void endpointIsASetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("base");
        // An empty base marks the default, which depends on the host of the test database and is
        // put together in the test itself.
        QTest::newRow("none") << QString() << QString();
        // The trailing slash must be dropped, or the path appended to it would start with two.
        QTest::newRow("https") << "https://qr.example.cn/" << "https://qr.example.cn";
        QTest::newRow("no scheme") << "qr.example.cn:8443" << "https://qr.example.cn:8443";
        QTest::newRow("plain http named") << "http://10.0.0.5:52221" << "http://10.0.0.5:52221";
    }
    void endpointIsASetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, base);
        if (base.isEmpty())
            base = QStringLiteral("https://") + db.settings().host + ":52221";
        db.settings().setValue(qrscan::kEndpointKey, setting);
        const QString url = QrScanSession(QrAction::SignIn).url();
        // Cleared before the check: a failing QVERIFY2 leaves the function at once, and the
        // setting would then carry over into later tests.
        db.settings().setValue(qrscan::kEndpointKey, QString());
        QVERIFY2(url.startsWith(base + "/yz_duanxin/action_log.asp?action=log&lid=2&userid=7&fujiama="), qPrintable(url));
    }

    void timesOutAtThe360thPoll()
    {
        ScriptedPrompter prompter;
        CEwmDlg dlg;
        dlg.m_strPrompt = qrscan::kSignInPrompt;
        dlg.show();
        // The phone has opened the address but never confirms. Such a row must not stop the count
        // of polls.
        phoneAnswers(dlg.session()->code(), kAccount, kAccountPhone, 0);
        // One poll short of the limit, so the dialog must still be open and silent. With the
        // timer's 1500 ms, 360 polls amount to 540 seconds, or nine minutes.
        for (int i = 0; i < 359; ++i)
            dlg.pollNow();
        QVERIFY(dlg.isVisible());
        QVERIFY(prompter.messages.isEmpty());
        dlg.pollNow();
        QCOMPARE(prompter.messages, QStringList{qrscan::kTimedOut});
        QCOMPARE(prompter.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
    }

    void closingRemovesTheCodesRows()
    {
        CEwmDlg dlg;
        dlg.m_strPrompt = qrscan::kSignInPrompt;
        dlg.show();
        const QString code = dlg.session()->code();
        phoneAnswers(code, kAccount, kAccountPhone, 0);
        // Same account and phone but a different code: the clean-up has to select by code, or it
        // would delete the row of a scan still running elsewhere.
        phoneAnswers(QStringLiteral("someoneelse"), kAccount, kAccountPhone, 0);
        dlg.reject();
        QCOMPARE(rowsOfCode(code), 0);
        QCOMPARE(rowsOfCode(QStringLiteral("someoneelse")), 1);
        QVERIFY(!dlg.pollTimer()->isActive());
    }

    void unknownPromptShowsNoCode()
    {
        CEwmDlg dlg;
        dlg.m_strPrompt = QStringLiteral("别的");
        dlg.show();
        // Callers must allow for a null session: a prompt that is not one of the known texts gets
        // neither a session nor a picture.
        QVERIFY(!dlg.session());
        QVERIFY(dlg.picture().isNull());
    }

    void pictureCarriesTheAddress()
    {
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!zbarimg.isEmpty(), "zbarimg (zbar-tools) is required for this test");
        CEwmDlg dlg;
        dlg.m_strPrompt = qrscan::kBindPrompt;
        dlg.m_strPhone = kClerkPhone;
        dlg.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("code.png");
        QVERIFY(dlg.picture().save(file));
        QProcess p;
        p.start(zbarimg, {"-q", "--raw", "-Sbinary", file});
        QVERIFY(p.waitForFinished(30000));
        // zbarimg ends the text with a line feed, which trimmed() removes before the comparison.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), dlg.session()->url());
    }

    // ---------------------------------------------------------------- sign-in by scan

    void signInByVerifiedPhone_data()
    {
        // An empty bianhao means that the sign-in must be refused, and the test derives the
        // expected return value, log count and message from it.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("bianhao");
        QTest::newRow("administrator") << kAccountPhone << "admin";
        QTest::newRow("clerk") << kClerkPhone << "clerk";
        QTest::newRow("not a system user") << kBlockedPhone << "";
        // The number exists, but only under account 8, so the lookup must be limited to the
        // signed-in account.
        QTest::newRow("employee of another account") << "13900000009" << "";
        QTest::newRow("no phone named") << "" << "";
    }
    void signInByVerifiedPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, bianhao);
        ScriptedPrompter prompter;
        QCOMPARE(phonebinding::signInByVerifiedPhone(phone), !bianhao.isEmpty());
        QCOMPARE(theApp.m_strYgBianhao, bianhao);
        QCOMPARE(signInRows(), bianhao.isEmpty() ? 0 : 1);
        if (bianhao.isEmpty()) {
            QCOMPARE(prompter.messages, QStringList{phonebinding::kNoEmployee});
        } else {
            QVERIFY(!theApp.m_strLoginTime.isEmpty());
            // The log entry must name the employee who signed in. One value can be read without
            // further conditions because the count above has shown a single row.
            QCOMPARE(scalar("SELECT ygid FROM yonghu.rizhi WHERE yhid=7"), theApp.m_strYgid.toLongLong());
        }
    }

    void startUpSignsInByScan()
    {
        ScriptedPrompter prompter;
        // Holds because init() writes bangding=1 for the account.
        QVERIFY(phonebinding::accountBound());
        // Queued first, since runQrSignIn() does not return until the dialog is closed.
        whenShown("CEwmDlg", [this](QWidget* w) {
            auto* dlg = static_cast<CEwmDlg*>(w);
            // The row arrives already confirmed, without the "opened" stage, so a single poll
            // completes the scan.
            phoneAnswers(dlg->session()->code(), kAccount, kClerkPhone, 1);
            dlg->pollNow();
        });
        QVERIFY(qrdialogs::runQrSignIn(nullptr));
        QCOMPARE(theApp.m_strYgBianhao, QStringLiteral("clerk"));
        QCOMPARE(theApp.m_strJibie, level::kUser);
        QCOMPARE(signInRows(), 1);
    }

    void startUpScanCancelledSignsNobodyIn()
    {
        whenShown("CEwmDlg", [](QWidget* w) { static_cast<CEwmDlg*>(w)->reject(); });
        QVERIFY(!qrdialogs::runQrSignIn(nullptr));
        QVERIFY(theApp.m_strYgBianhao.isEmpty());
        QCOMPARE(signInRows(), 0);
    }

    // ---------------------------------------------------------------- binding prompt

    void reminderSwitch()
    {
        // No WHERE is needed: init() leaves just one row in this table.
        exec(QStringLiteral("UPDATE yonghu.yhzk SET bangding=0"));
        QVERIFY(!phonebinding::accountBound());
        QVERIFY(phonebinding::reminderOn());  // no row yet
        {
            CBangdingDlg dlg;
            QCOMPARE(scalar("SELECT caozuo FROM dian.tishi WHERE userid=7 AND lei='用户绑定'"), 0);
            // click() acts like the user and stores the choice at once, before the dialog is
            // closed.
            dlg.noRemindBox()->click();
            QCOMPARE(scalar("SELECT caozuo FROM dian.tishi WHERE userid=7 AND lei='用户绑定'"), 1);
            QVERIFY(!phonebinding::reminderOn());
            dlg.reject();  // "取消" keeps the choice
        }
        QVERIFY(!phonebinding::reminderOn());
        CBangdingDlg again;
        // setChecked() does not emit clicked(); it only makes sure the box is ticked, whatever the
        // dialog loaded. The click() that follows then unticks it and stores 0.
        again.noRemindBox()->setChecked(true);
        again.noRemindBox()->click();  // cleared again
        QVERIFY(phonebinding::reminderOn());
        // The choice was changed several times, yet there is one row: the existing row is updated
        // and no second one is inserted.
        QCOMPARE(scalar("SELECT count(*) FROM dian.tishi WHERE userid=7"), 1);
    }

    void bindingPromptSignsInAfterConfirmedScan_data()
    {
        QTest::addColumn<QString>("verified");
        QTest::addColumn<QString>("accountPhone");
        QTest::addColumn<QString>("bianhao");
        QTest::addColumn<QString>("message");
        QTest::newRow("account phone verified") << kAccountPhone << kAccountPhone << "admin" << "";
        // A confirmed scan without a phone is accepted, and the employee is then found by the
        // account's own number.
        QTest::newRow("service names no phone") << "" << kAccountPhone << "admin" << "";
        // The clerk's phone could sign in by itself, but here it differs from the account's phone
        // and is refused for that reason.
        QTest::newRow("another phone verified") << kClerkPhone << kAccountPhone << "" << phonebinding::kOtherPhone;
        QTest::newRow("account phone is a blocked user") << kBlockedPhone << kBlockedPhone << "" << phonebinding::kNoEmployee;
        QTest::newRow("account phone matches nobody") << "13911111111" << "13911111111" << "" << phonebinding::kNoEmployee;
        QTest::newRow("account without phone") << "" << "" << "" << phonebinding::kNoAccountPhone;
    }
    void bindingPromptSignsInAfterConfirmedScan()
    {
        QFETCH(QString, verified);
        QFETCH(QString, accountPhone);
        QFETCH(QString, bianhao);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        // Only the account's phone changes; the employees keep the numbers from init(). With
        // kBlockedPhone the account therefore matches "blocked", and with 13911111111 it matches
        // nobody.
        exec(QStringLiteral("UPDATE yonghu.yonghu SET dianhua=:p WHERE yhid=7"), {{"p", accountPhone}});
        CBangdingDlg prompt;
        prompt.show();
        QString code;
        // Capturing by reference works because prompt.accept() returns only after the scan, while
        // `code` and `verified` are still alive. `code` is filled in here and read in the last
        // check.
        whenShown("CEwmDlg", [&](QWidget* w) {
            auto* dlg = static_cast<CEwmDlg*>(w);
            code = dlg->session()->code();
            // The binding prompt names no phone in the address, so the only number to compare
            // comes from the answer row.
            QVERIFY(dlg->session()->url().contains("action=bangding&lid=2&dianhua=&userid=7"));
            phoneAnswers(code, kAccount, verified, 1);
            dlg->pollNow();
        });
        prompt.accept();  // "绑定"
        QCOMPARE(theApp.m_strYgBianhao, bianhao);
        QCOMPARE(signInRows(), bianhao.isEmpty() ? 0 : 1);
        // Signed in: the prompt closes; refused: it stays open with the reason.
        QCOMPARE(prompt.isVisible(), bianhao.isEmpty());
        QCOMPARE(prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(rowsOfCode(code), 0);
    }

    void bindingPromptClosesWhenScanIsCancelled()
    {
        CBangdingDlg prompt;
        prompt.show();
        whenShown("CEwmDlg", [](QWidget* w) { static_cast<CEwmDlg*>(w)->reject(); });
        prompt.accept();
        QVERIFY(!prompt.isVisible());
        // Accepted only says that the user chose to bind, not that anybody signed in; that has to
        // be read from theApp.
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        QVERIFY(theApp.m_strYgBianhao.isEmpty());
    }

    // ---------------------------------------------------------------- employee's phone

    void checkPhoneForBinding_data()
    {
        // An empty message means that the phone may be bound.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << phonebinding::kEmptyPhone;
        QTest::newRow("too short") << "1390000000" << phonebinding::kBadPhone;
        // QChar::isDigit() is also true for full-width digits, so a check built on it would let
        // this number through.
        QTest::newRow("full-width digits") << QStringLiteral("１３９００００００１２") << phonebinding::kBadPhone;
        QTest::newRow("another account's phone") << "13900000009" << phonebinding::kPhoneTaken;
        // A number held by the own account is no conflict, otherwise the administrator's phone
        // could not be bound.
        QTest::newRow("own account's phone") << kAccountPhone << "";
        QTest::newRow("new phone") << "13812345678" << "";
    }
    void checkPhoneForBinding()
    {
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QCOMPARE(phonebinding::checkPhoneForBinding(phone), message);
    }

    void bindAndReleaseEmployeePhone_data()
    {
        QTest::addColumn<QString>("bianhao");
        QTest::addColumn<QString>("oldPhone");
        QTest::addColumn<QString>("accountPhoneAfterBind");
        QTest::addColumn<int>("yhzkAfterRelease");
        // The old phone equals the account's phone, so binding moves the account to the new number
        // as well, and releasing sets the account's bangding from 1 to 0.
        QTest::newRow("administrator holding the account's phone") << "admin" << kAccountPhone << "13812345678" << 0;
        // The old phone is not the account's, so the account keeps its number and its bangding=1
        // through both steps.
        QTest::newRow("clerk with a phone of its own") << "clerk" << kClerkPhone << kAccountPhone << 1;
    }
    void bindAndReleaseEmployeePhone()
    {
        QFETCH(QString, bianhao);
        QFETCH(QString, oldPhone);
        QFETCH(QString, accountPhoneAfterBind);
        QFETCH(int, yhzkAfterRelease);
        ScriptedPrompter prompter;
        // The rights are set by hand instead of by a sign-in, as binding and releasing both depend
        // on them.
        theApp.m_strJibie = level::kAdmin;
        theApp.m_strYgid = QStringLiteral("1");
        // Read back from the table, because the INSERT in init() does not set ygid.
        const qint64 ygid = scalar("SELECT ygid FROM dian.yuangong WHERE userid=7 AND bianhao=:b", {{"b", bianhao}});

        QVERIFY(phonebinding::bindEmployeePhone(ygid, QStringLiteral("13812345678"), oldPhone));
        QCOMPARE(prompter.last(), phonebinding::kBound);
        QCOMPARE(scalar("SELECT bangding FROM dian.yuangong WHERE ygid=:g", {{"g", ygid}}), 1);
        QCOMPARE(any.Scalar(Sql("SELECT tel FROM dian.yuangong WHERE ygid=:g").bind("g", ygid)).toString(), QStringLiteral("13812345678"));
        QCOMPARE(any.Scalar(Sql("SELECT dianhua FROM yonghu.yonghu WHERE yhid=7")).toString(), accountPhoneAfterBind);
        // Account 8 must keep its number; the update may reach only the signed-in account.
        QCOMPARE(any.Scalar(Sql("SELECT dianhua FROM yonghu.yonghu WHERE yhid=8")).toString(), QStringLiteral("13900000009"));

        QVERIFY(phonebinding::releaseEmployeePhone(ygid));
        QCOMPARE(prompter.last(), phonebinding::kReleased);
        QCOMPARE(scalar("SELECT bangding FROM dian.yuangong WHERE ygid=:g", {{"g", ygid}}), 0);
        QCOMPARE(scalar("SELECT bangding FROM yonghu.yhzk WHERE yhid=7"), yhzkAfterRelease);
    }

    void bindingNeedsTheEmployeeRight()
    {
        ScriptedPrompter prompter;
        // init() also empties dian.qxian, so the plain user has no right granted there either.
        theApp.m_strJibie = level::kUser;
        theApp.m_strYgid = QStringLiteral("2");
        const qint64 ygid = scalar("SELECT ygid FROM dian.yuangong WHERE userid=7 AND bianhao='clerk'");
        QVERIFY(!phonebinding::bindEmployeePhone(ygid, QStringLiteral("13812345678"), kClerkPhone));
        QVERIFY(!phonebinding::releaseEmployeePhone(ygid));
        // Each refused call shows one message, and the phone in the table stays as it was.
        QCOMPARE(prompter.messages.size(), 2);
        QCOMPARE(any.Scalar(Sql("SELECT tel FROM dian.yuangong WHERE ygid=:g").bind("g", ygid)).toString(), kClerkPhone);
    }

    // ---------------------------------------------------------------- account login by scan

    void accountLoginFindsTheAccountOfItsCode()
    {
        ScriptedPrompter prompter;
        QrLoginPanel panel;
        QSignalSpy found(&panel, &QrLoginPanel::accountFound);
        const QString code = panel.session().code();
        // No userid in the address: the account is not known yet and is what this scan has to find
        // out.
        QVERIFY(panel.session().url().contains("action=find_user&lid=2&fujiama=" + code));
        panel.setPolling(true);
        QVERIFY(panel.isPolling());

        // Confirmed and with an account, but under a different code. Accepting it would sign this
        // machine in to someone else's account.
        phoneAnswers(QStringLiteral("notours"), kOtherAccount, QString(), 1);
        panel.pollNow();
        QCOMPARE(found.count(), 0);
        // userid is 0 as long as the phone has only opened the address; the real account arrives
        // together with torf=1.
        phoneAnswers(code, 0, QString(), 0);
        panel.pollNow();
        QCOMPARE(panel.waitText(), qrscan::kWaitAccount);
        // No account 42 exists in the tables, which shows that the panel reports the id from the
        // row without looking it up.
        exec(QStringLiteral("UPDATE zdq.wx_smlog SET torf=1, userid=42 WHERE fujiama=:c"), {{"c", code}});
        panel.pollNow();
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).toString(), QStringLiteral("42"));
        QCOMPARE(rowsOfCode(code), 0);
        QCOMPARE(rowsOfCode(QStringLiteral("notours")), 1);
    }

    void accountLoginTimeOutKeepsRowsButCancelRemovesThem()
    {
        ScriptedPrompter prompter;
        QrLoginPanel panel;
        QSignalSpy timedOut(&panel, &QrLoginPanel::timedOut);
        phoneAnswers(panel.session().code(), 0, QString(), 0);
        // 200 polls before hiding and 160 after make the 360 of the limit. If hiding reset the
        // count, the time-out would not come here.
        for (int i = 0; i < 200; ++i)
            panel.pollNow();
        panel.setPolling(false);  // hiding the panel keeps the ticks counted
        panel.setPolling(true);
        for (int i = 0; i < 160; ++i)
            panel.pollNow();
        QCOMPARE(timedOut.count(), 1);
        QCOMPARE(prompter.messages, QStringList{qrscan::kTimedOut});
        QCOMPARE(prompter.icons, QList<Prompter::Icon>{Prompter::Plain});  // no icon
        // The time-out leaves the row in place; it takes cancel() to remove it.
        QCOMPARE(rowsOfCode(panel.session().code()), 1);
        panel.cancel();
        QCOMPARE(rowsOfCode(panel.session().code()), 0);
    }

    // ---------------------------------------------------------------- mobile client

    void mobileClientShowsTheFollowCode()
    {
        CSjkhdDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("手机客户端"));
        QVERIFY(!dlg.picture().isNull());
        // A white corner pixel shows a light margin around the symbol; without one, the dark
        // corner of the finder pattern would be here.
        QCOMPARE(dlg.picture().pixelColor(0, 0), QColor(Qt::white));
    }
};

MIRL_TEST_MAIN(TestQrScan)
#include "tst_qrscan.moc"
