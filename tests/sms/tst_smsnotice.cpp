// The automatic notices on both engines: the template filled in its
// placeholders' order, the length rule and the allowance, the refusals
// with their texts and no queue row, one row with shenhe 1 in its own
// unit, and the platform page after it.
#include "SmsFixture.h"
#include "data/UnitOfWork.h"
#include "sms/SmsNotice.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsTexts.h"
#include "support/Rows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

using namespace smsfixture;
using namespace smstexts;

namespace {
// Filled with the values of topUp this comes to 57 characters, which count as two messages: an
// allowance of 2 just covers it and 1 does not.
const QString kTopUpText = QStringLiteral("尊敬的{客户}:您于{时间}充值{充值金额}元,实收现金{现金}元,卡内现有金额{现有金额}元。");

// The customer's name is passed apart from the values, which follow in the order the top-up
// template expects: time, amount topped up, cash received, balance. So 1200, 1000 and 1250 land in
// {充值金额}, {现金} and {现有金额}.
sms::Notice topUp(const QString& phone = kPhone)
{
    return {sms::kTemplateTopUp, phone, QStringLiteral("张三"), {"2026-12-14 10:00:00", "1200", "1000", "1250"}};
}
}

class TestSmsNotice : public QObject {
    Q_OBJECT
    TestDb db;
    int pagesOpened = 0;

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // Counts the openings in place of showing the platform page, so the tests can tell whether
        // a notice got that far. The opener is set once for the whole run, and init only resets
        // the count.
        sms::setPageOpener([this] { ++pagesOpened; });
    }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        signIn();
        account(1, 0, 0, 2);
        // account() empties the queue and the rights but neither of these two tables, so a
        // template or signature from an earlier test would otherwise still be found.
        exec(Sql("DELETE FROM dian.dx_moban"));
        exec(Sql("DELETE FROM dian.dx_qianming"));
        QVERIFY(testrows::add("dx_moban", {{"ming", sms::kTemplateTopUp}, {"neirong", kTopUpText}, {"xt", 1}}, "mbid") > 0);
        pagesOpened = 0;
    }

    void topUpNotice_data()
    {
        QTest::addColumn<int>("shu");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("allowance 2: queued") << 2 << QString();
        QTest::newRow("allowance 1: two messages refused") << 1 << kNoAllowance;
    }
    void topUpNotice()
    {
        QFETCH(int, shu);
        QFETCH(QString, refusal);
        // Runs again after init to set this row's allowance. It empties the queue as well, so the
        // row count below is this notice's alone.
        account(1, 0, 0, shu);
        ScriptedPrompter p;
        const sms::NoticeResult r = sms::sendNotice(topUp());
        QCOMPARE(p.messages, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(r, refusal.isEmpty() ? sms::NoticeResult::Queued : sms::NoticeResult::Refused);
        QCOMPARE(pagesOpened, refusal.isEmpty() ? 1 : 0);
        const QList<Row> rows = queue();
        QCOMPARE(rows.size(), refusal.isEmpty() ? 1 : 0);
        // A refused notice leaves no row, and rows[0] below would be out of range.
        if (rows.isEmpty())
            return;
        QCOMPARE(rows[0].neirong,
                 QStringLiteral("尊敬的张三:您于2026-12-14 10:00:00充值1200元,实收现金1000元,卡内现有金额1250元。"));
        QCOMPARE(rows[0].hao, kPhone);
        QCOMPARE(rows[0].yhid, qint64(1));
        QCOMPARE(rows[0].shenhe, 1);  // whatever the account's own flag
    }

    void placeholdersFilledInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text");
        QTest::newRow("sale: time before the customer")
            << sms::kTemplateSale << QStringLiteral("{客户}您好,您{时间}订购的{商品}已发货")
            << QStringList{"2026-01-02 09:00:00", QStringLiteral("毛巾等")}
            << QStringLiteral("李四您好,您2026-01-02 09:00:00订购的毛巾等已发货");
        // The first value is the time, here "t". This template has no {时间}, so it goes unused and
        // the others still find their places: 50, 20, 5 and 105.
        QTest::newRow("retail: a placeholder used twice")
            << sms::kTemplateRetail << QStringLiteral("{客户}消费{消费金额},余额{现有余额},得{获得积分}分,共{累计积分}分。{客户}")
            << QStringList{"t", "50", "20", "5", "105"} << QStringLiteral("李四消费50,余额20,得5分,共105分。李四");
        // Values belong to placeholder names, not to positions in the text: 毛巾 comes before 300 in
        // the list, while {兑换积分} stands before {礼品} in the template.
        QTest::newRow("redemption") << sms::kTemplateRedemption << QStringLiteral("{客户}用{兑换积分}分换{礼品},剩{剩余积分}分")
                                    << QStringList{"t", QStringLiteral("毛巾"), "300", "20"}
                                    << QStringLiteral("李四用300分换毛巾,剩20分");
    }
    void placeholdersFilledInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, templateText);
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        // These names differ from the top-up template that init adds, so each name is stored once.
        QVERIFY(testrows::add("dx_moban", {{"ming", name}, {"neirong", templateText}, {"xt", 1}}, "mbid") > 0);
        ScriptedPrompter p;
        QCOMPARE(sms::sendNotice({name, kPhone, QStringLiteral("李四"), values}), sms::NoticeResult::Queued);
        QCOMPARE(queuedTexts(), QStringList{kPhone + QLatin1Char(' ') + text});
    }

    // Every notice carries the signature the template screen keeps.
    void noticeCarriesTheAccountsSignature()
    {
        // The name is stored bare, and the sender puts it in 【】 at the end of the text. That makes
        // 62 characters, still within the allowance of 2.
        QVERIFY(testrows::add("dx_qianming", {{"ming", QStringLiteral("新开的")}}, "qmid") > 0);
        ScriptedPrompter p;
        QCOMPARE(sms::sendNotice(topUp()), sms::NoticeResult::Queued);
        QCOMPARE(queuedTexts(),
                 QStringList{kPhone + QStringLiteral(" 尊敬的张三:您于2026-12-14 10:00:00充值1200元,实收现金1000元,卡内现有金额1250元。【新开的】")});
    }

    void refusalsQueueNothing_data()
    {
        QTest::addColumn<int>("dxzt");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::newRow("switched off") << 0 << kPhone << kSwitchedOff;
        QTest::newRow("10 digits") << 1 << "1380000000" << kNoticeBadPhone;
        QTest::newRow("no phone") << 1 << QString() << kNoticeBadPhone;
        // The phone rule goes by length alone: ten digits are refused, while eleven letters are
        // queued.
        QTest::newRow("11 letters pass") << 1 << "abcdefghijk" << QString();
    }
    void refusalsQueueNothing()
    {
        QFETCH(int, dxzt);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        account(dxzt, 0, 0, 2);
        ScriptedPrompter p;
        sms::sendNotice(topUp(phone));
        QCOMPARE(p.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(queue().size(), message.isEmpty() ? 1 : 0);
    }

    void failuresQueueNothing()
    {
        ScriptedPrompter p;
        exec(Sql("DELETE FROM dian.dx_moban"));
        exec(Sql("DELETE FROM dian.dx_qianming"));
        QCOMPARE(sms::sendNotice(topUp()), sms::NoticeResult::Refused);
        QCOMPARE(p.messages, QStringList{kNoTemplate.arg(sms::kTemplateTopUp)});

        // Brings back the template deleted above and sets the queue and the page count to their
        // start, so the next failure has only one cause.
        init();
        p.clear();
        exec(Sql("ALTER TABLE duanxin.cangku RENAME TO cangku_gone"));
        // The result is kept and checked only after the table has its name back, because a failing
        // QCOMPARE returns at once and would leave the table renamed.
        const sms::NoticeResult unreadable = sms::sendNotice(topUp());
        exec(Sql("ALTER TABLE duanxin.cangku_gone RENAME TO cangku"));
        // Refused stands for a rule that said no, Failed for a notice that could not be tried or
        // stored, as with a database error.
        QCOMPARE(unreadable, sms::NoticeResult::Failed);
        QCOMPARE(p.messages.size(), 1);  // the database's own text

        // Inside the sender's own unit it never runs.
        p.clear();
        {
            CAdoConn conn;
            // The open unit alone makes this notice fail, since the template and the allowance are
            // in place again. The braces end it before the queue is read.
            UnitOfWork posting(conn);
            QCOMPARE(sms::sendNotice(topUp()), sms::NoticeResult::Failed);
        }
        QVERIFY(queue().isEmpty());
        QCOMPARE(pagesOpened, 0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSmsNotice)
#include "tst_smsnotice.moc"
