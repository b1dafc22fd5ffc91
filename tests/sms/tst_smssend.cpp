// Sending from the send dialog's service on both engines: every refusal
// with its exact text and no queue row, the rows a send writes, one unit
// per send, recipients read as they are now, the sensitive-word check and
// distinct keys for two computers sending at once.
#include "SmsFixture.h"
#include "data/Database.h"
#include "sms/SendRequest.h"
#include "sms/SensitiveWords.h"
#include "sms/SmsSend.h"
#include "sms/SmsTexts.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <thread>

using namespace smsfixture;
using namespace smstexts;

namespace {
// The request stays empty, so the recipient is the typed number itself.
sms::Draft typed(const QString& number, const QString& text) { return {{}, number, text}; }

// Built as the dialog does it in group mode: the number field only shows kNumberList, and the
// recipients come from the keys in ids.
sms::Draft group(const QString& lei, const QList<qint64>& ids, const QString& text)
{
    sms::Draft d;
    d.request.lei = lei;
    d.request.ids = ids;
    d.number = kNumberList;
    d.text = text;
    return d;
}

// Joins name and phone for bianhao, so members differing in either get different codes. Returns
// the new hyid; account 2 makes a member that the signed-in account must not reach.
qint64 member(const QString& name, const QString& phone, int account = 1)
{
    return testrows::add("hy", {{"bianhao", name + phone}, {"ming", name}, {"dianhua", phone}}, "hyid", account);
}
}

// The tests call sms::send() without a dialog and compare what it leaves behind: the messages
// caught by the prompter, the rows in the queue and the kind of the outcome. init() runs before
// each test and each data row, so a row may change the account or the words freely.
class TestSmsSend : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        signIn();
        // Enough for the small groups below, so a refusal there has another cause. Tests about the
        // allowance set their own.
        account(1, 0, 0, 100);
        exec(Sql("DELETE FROM dian.hy"));
        exec(Sql("DELETE FROM dian.danwei WHERE dwid<>0"));
    }

    void refusalsQueueNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dxzt");
        QTest::addColumn<int>("dxgl");
        QTest::addColumn<int>("shu");
        QTest::addColumn<QStringList>("mingan");
        QTest::addColumn<QString>("refusal");  // empty: the text is queued
        // 56 Chinese characters and one digit make 57, one more than a single message holds. The
        // text therefore needs an allowance of 2 even for one number.
        const QString t57 = QString(56, QChar(0x4E2D)) + QLatin1Char('1');
        const QStringList gamble{QStringLiteral("赌博")};
        QTest::newRow("no number") << QString() << "hi" << 1 << 0 << 9 << QStringList() << kNoNumber;
        QTest::newRow("no text") << kPhone << QString() << 1 << 0 << 9 << QStringList() << kNoText;
        // Twelve and ten digits enclose the accepted length, so the check has to hold on both
        // sides.
        QTest::newRow("12 digits") << "138000000001" << "hi" << 1 << 0 << 9 << QStringList() << kBadNumber;
        QTest::newRow("10 digits") << "1380000000" << "hi" << 1 << 0 << 9 << QStringList() << kBadNumber;
        QTest::newRow("121 characters") << kPhone << QString(121, QLatin1Char('x')) << 1 << 0 << 9 << QStringList()
                                        << kTooLong;
        // Exactly at the limit, this must pass; the row before it is one character over.
        QTest::newRow("120 characters") << kPhone << QString(120, QLatin1Char('x')) << 1 << 0 << 9 << QStringList()
                                        << QString();
        QTest::newRow("switched off") << kPhone << "hi" << 0 << 0 << 9 << QStringList() << kSwitchedOff;
        QTest::newRow("allowance 1, 57 characters") << kPhone << t57 << 1 << 0 << 1 << QStringList() << kNoAllowance;
        // The need is 2 and the allowance is 2: using it up completely is allowed.
        QTest::newRow("allowance equal to the need") << kPhone << t57 << 1 << 0 << 2 << QStringList() << QString();
        // -1 is a mark for the test body, which then deletes the cangku row. A missing row has to
        // refuse just as too small an allowance does.
        QTest::newRow("no allowance row") << kPhone << "hi" << 1 << 0 << -1 << QStringList() << kNoAllowance;
        QTest::newRow("sensitive word") << kPhone << QStringLiteral("欢迎来赌博") << 1 << 1 << 9 << gamble << kSensitive;
        QTest::newRow("word inside a longer word") << kPhone << QStringLiteral("反赌博法") << 1 << 1 << 9 << gamble
                                                   << kSensitive;
        QTest::newRow("words not screened") << kPhone << QStringLiteral("赌博") << 1 << 0 << 9 << gamble << QString();
        // Any string contains the empty string, so a plain search would refuse every text as soon
        // as one empty word is in the list.
        QTest::newRow("an empty word refuses nothing")
            << kPhone << QStringLiteral("你好") << 1 << 1 << 9 << QStringList{QString(), QStringLiteral("赌博")}
            << QString();
        // Neither entry matches "Fake": upper and lower case differ, and the spaces around a
        // listed word belong to it and are not trimmed.
        QTest::newRow("letters compared exactly") << kPhone << "Fake" << 1 << 1 << 9 << QStringList{"fake", " Fake "}
                                                  << QString();
    }
    void refusalsQueueNothing()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(int, dxzt);
        QFETCH(int, dxgl);
        QFETCH(int, shu);
        QFETCH(QStringList, mingan);
        QFETCH(QString, refusal);
        // Keeps the mark -1 out of the table; the row is written with 0 and then deleted below.
        account(dxzt, 1, dxgl, qMax(shu, 0));
        if (shu < 0)
            exec(Sql("DELETE FROM duanxin.cangku"));
        words(mingan);
        ScriptedPrompter p;
        const sms::SendOutcome out = sms::send(typed(number, text));
        // The refusal column decides all three results. Empty means no message, one row and
        // Queued; any other text means that one message, no row and Refused, or SensitiveWord for
        // kSensitive.
        QCOMPARE(p.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(queue().size(), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(out.kind, refusal.isEmpty()        ? sms::SendOutcome::Queued
                           : refusal == kSensitive ? sms::SendOutcome::SensitiveWord
                                                   : sms::SendOutcome::Refused);
    }

    void failedWordReadRefuses()
    {
        account(1, 0, 1, 9);
        words({QStringLiteral("赌博")});
        // Reading the words now fails. The text below contains no listed word, so a refusal can
        // only come from the failed read, which must not be taken for an empty list.
        exec(Sql("ALTER TABLE duanxin.mingan RENAME TO mingan_gone"));
        ScriptedPrompter p;
        const sms::SendOutcome out = sms::send(typed(kPhone, QStringLiteral("你好")));
        // Renamed back before the first check, because a failing QCOMPARE leaves the function at
        // once and later tests would find the table missing.
        exec(Sql("ALTER TABLE duanxin.mingan_gone RENAME TO mingan"));
        QCOMPARE(out.kind, sms::SendOutcome::Failed);
        QCOMPARE(p.messages.size(), 1);  // the database's own text
        QVERIFY(!p.messages.contains(kSensitive));
        QVERIFY(queue().isEmpty());
        // The same text passes once the table can be read again.
        QCOMPARE(sms::CheckMingan(QStringLiteral("你好")), sms::WordCheck::Clean);
    }

    void typedNumberWritesOneRow()
    {
        account(1, 1, 0, 5);
        ScriptedPrompter p;
        // {客户} stands here twice, and both places have to be filled.
        const sms::SendOutcome out = sms::send(typed(kPhone, QStringLiteral("{客户}您好,{客户}!{积分}")));
        QCOMPARE(out.kind, sms::SendOutcome::Queued);
        QVERIFY(p.messages.isEmpty());
        const QList<Row> rows = queue();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].yhid, qint64(1));
        QCOMPARE(rows[0].hao, kPhone);
        QCOMPARE(rows[0].neirong, QStringLiteral("客户您好,客户!{积分}"));  // only {客户} is filled
        // Follows the second argument of account(), 1 here; groupSendsOneRowPerRecipient() expects
        // 0 with the account from init().
        QCOMPARE(rows[0].shenhe, 1);
    }

    void groupSendsOneRowPerRecipient_data()
    {
        QTest::addColumn<QString>("lei");
        QTest::newRow("members") << sms::kModeMembers;
        QTest::newRow("partners") << sms::kModePartners;
    }
    void groupSendsOneRowPerRecipient()
    {
        QFETCH(QString, lei);
        QList<qint64> ids;
        const bool members = lei == sms::kModeMembers;
        // Adds a member or a partner, so that the rest of the test is the same for both modes. A
        // partner's company is named 张三公司 and its contact 张三; the expected texts show that {客户}
        // takes the contact.
        auto add = [&](const QString& name, const QString& phone, int acct = 1) {
            if (members)
                return member(name, phone, acct);
            return testrows::add("danwei",
                                 {{"danwei", name + QStringLiteral("公司")}, {"lei", "客户"}, {"tel", phone}, {"lianxiren", name}},
                                 "dwid", acct);
        };
        const qint64 a = add(QStringLiteral("张三"), "13900000001");
        const qint64 b = add(QStringLiteral("李四"), "13900000002");
        const qint64 c = add(QStringLiteral("王五"), "13900000003");
        const qint64 gone = add(QStringLiteral("赵六"), "13900000004");
        const qint64 foreign = add(QStringLiteral("外人"), "13900000005", 2);
        // Deleted after the dialog opened, another account's key, one listed twice.
        exec(Sql(members ? "DELETE FROM dian.hy WHERE hyid=:id" : "DELETE FROM dian.danwei WHERE dwid=:id").bind("id", gone));
        ScriptedPrompter p;
        // Packs both progress numbers into one: 14 is the first of 4. The total is already 4 at
        // the first step, so unusable keys are dropped before the count starts.
        QList<int> steps;
        const sms::SendOutcome out = sms::send(group(lei, {a, gone, b, foreign, c, a}, QStringLiteral("{客户}:周末八折")),
                                               [&](int done, int total) { steps << done * 10 + total; });
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(out.kind, sms::SendOutcome::Queued);
        // Six keys go in. The deleted one and the other account's drop out without a message,
        // while the one listed twice counts twice.
        QCOMPARE(out.queued, 4);
        QCOMPARE(steps, (QList<int>{14, 24, 34, 44}));
        // Rows follow the order of the keys in the request, not the order of names or phones, so
        // 张三 comes first and again last.
        QCOMPARE(queuedTexts(), (QStringList{QStringLiteral("13900000001 张三:周末八折"),
                                             QStringLiteral("13900000002 李四:周末八折"),
                                             QStringLiteral("13900000003 王五:周末八折"),
                                             QStringLiteral("13900000001 张三:周末八折")}));
        const QList<Row> rows = queue();
        // Keys have to rise strictly in sending order, also for the repeated recipient.
        QVERIFY(rows[0].fslbid < rows[1].fslbid && rows[1].fslbid < rows[2].fslbid && rows[2].fslbid < rows[3].fslbid);
        QCOMPARE(rows[0].shenhe, 0);
    }

    // One recipient needs 2 and two need 4, both within the allowance of 5. Only the third goes
    // over it, and then the first two must not get the message either.
    void allowanceCountsEveryRecipient()
    {
        account(1, 0, 0, 5);
        const QList<qint64> three{member("甲", "13900000001"), member("乙", "13900000002"), member("丙", "13900000003")};
        ScriptedPrompter p;
        sms::send(group(sms::kModeMembers, three, QString(57, QLatin1Char('x'))));  // 3 × 2 > 5
        QCOMPARE(p.messages, QStringList{kNoAllowance});
        QVERIFY(queue().isEmpty());
    }

    void everyRecipientGoneIsRefused()
    {
        const qint64 a = member("甲", "13900000001");
        exec(Sql("DELETE FROM dian.hy"));
        ScriptedPrompter p;
        // With no recipient left, the send is refused with a message of its own instead of passing
        // as a send of nothing.
        QCOMPARE(sms::send(group(sms::kModeMembers, {a}, "hi")).kind, sms::SendOutcome::Refused);
        QCOMPARE(p.messages, QStringList{kNoRecipients});
    }

    void failureAtTheThirdQueuesNobody()
    {
        const QList<qint64> three{member("甲", "13900000001"), member("乙", "13900000002"), member("丙", "13900000003")};
        ScriptedPrompter p;
        sms::SendOutcome failed;
        {
            // While this object lives, the database refuses the queue row with the third phone.
            // The first two recipients are acceptable, so an empty queue afterwards shows that the
            // send is undone as a whole. The inner block ends the refusal before the second
            // attempt.
            RefusedRows third(db.isPostgres(), "duanxin.fslb", "hao", "13900000003");
            failed = sms::send(group(sms::kModeMembers, three, "{客户}"));
        }
        QCOMPARE(failed.kind, sms::SendOutcome::Failed);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(queue().isEmpty());

        // Sent again: every recipient once.
        p.clear();
        // The same draft again: had the failed send left rows behind, the first two would now be
        // queued twice.
        QCOMPARE(sms::send(group(sms::kModeMembers, three, "{客户}")).kind, sms::SendOutcome::Queued);
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(queuedTexts(), (QStringList{"13900000001 甲", "13900000002 乙", "13900000003 丙"}));
    }

    void twoComputersGetDistinctKeys()
    {
        // Two sends of 20 need 40, so the allowance cannot be what stops one of them.
        account(1, 0, 0, 1000);
        QList<qint64> ids;
        // The counter is padded to eight digits after 139, so number 7 gives 13900000007, a valid
        // length of eleven.
        for (int i = 0; i < 20; ++i)
            ids << member(QStringLiteral("会员%1").arg(i), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        ScriptedPrompter p;
        sms::SendOutcome out[2];
        auto run = [&](int i) {
            // Each thread writes only its own element of out, so no lock is needed. The last
            // argument names the sending computer, pc0 or pc1.
            out[i] = sms::send(group(sms::kModeMembers, ids, QStringLiteral("第%1台").arg(i)), {},
                               QStringLiteral("pc%1").arg(i));
            // Qt ties an SQL connection to the thread that opened it, so it is closed here, before
            // the thread ends.
            Database::closeAll();
        };
        std::thread t0(run, 0), t1(run, 1);
        // Both threads must have finished before out and the queue are read.
        t0.join();
        t1.join();
        QCOMPARE(out[0].kind, sms::SendOutcome::Queued);
        QCOMPARE(out[1].kind, sms::SendOutcome::Queued);
        QSet<qint64> keys;
        for (const Row& r : queue())
            keys.insert(r.fslbid);
        // The set drops repeated keys, so 40 means that 2 × 20 rows share none.
        QCOMPARE(keys.size(), 40);
        QVERIFY(p.messages.isEmpty());
    }
};

MIRL_TEST_GUILESS_MAIN(TestSmsSend)
#include "tst_smssend.moc"
