// The reversal of a member top-up on both engines: "反充值" and the
// journal's 单据红冲 take the credited amount back off the card once, flag
// the top-up's rows and log their own text; a card payment row is refused
// after the question; two computers at once reverse it once; the right.
#include "TopUpRequest.h"
#include "app/Rights.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "documents/DocFixture.h"
#include "documents/Reversal.h"
#include "members/CounterService.h"
#include "members/MemberTexts.h"
#include "members/TopUp.h"
#include "members/TopUpReversal.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QtTest>
#include <atomic>

namespace {
// The first member's balance, read directly from the table that the reversal has to change.
double cardBalance()
{
    return docfixture::value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(docfixture::ids().member));
}

// hong of the serial's rows in hyczmx, mingxi and liushui, and the log texts.
QString flags(const QString& serial)
{
    QStringList parts;
    // The flags are joined in this order, so "1/1/1" means that all three tables mark the serial
    // as reversed and "0/0/0" that none does.
    for (const char* t : {"hyczmx", "mingxi", "liushui"})
        parts << docfixture::text(QStringLiteral("SELECT hong FROM dian.%1 WHERE bianhao='%2'").arg(QLatin1String(t), serial));
    return parts.join('/');
}
}  // namespace

// Each case, and each data row, starts from a freshly posted top-up and a balance of 30 set up by
// init(). The tests then go through the two entry points that ask the user, or straight to
// doc::reversal::reverse with a connection of their own.
class TestTopUpReversal : public QObject {
    Q_OBJECT
    TestDb db;
    // Number of the top-up posted in init(), the document that the tests reverse.
    QString serial;

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // A top-up of 120 (cash 100) onto 50, then card payments down to 30.
    void init()
    {
        docfixture::seedStore();
        QVERIFY(docfixture::exec("UPDATE dian.hy SET yfjine=50"));
        QVERIFY(docfixture::exec("DELETE FROM yonghu.rizhi"));
        ScriptedPrompter quiet;
        CAdoConn conn;
        const topup::Result posted = topup::post(conn, topupfixture::request(100, 120));
        QCOMPARE(posted.outcome, topup::Outcome::Posted);
        serial = posted.serial;
        QString error;
        double left = 0;
        QVERIFY(runUnit(conn, [&](QString* err) {
            members::CardPayment p;
            p.number = "LS-2026-12-14-001";
            p.hyid = docfixture::ids().member;
            // Spends more than the 120 credited, so 50 + 120 - 140 = 30 is left and taking the 120
            // back must go below 0.
            p.amount = 140;
            return members::payFromCard(conn, p, &left, err) == members::PayResult::Paid;
        }, &error));
        QCOMPARE(cardBalance(), 30.0);
        // Emptied a second time, after the posting and the payment, so a count of 1 in a test can
        // only be the reversal's own entry.
        QVERIFY(docfixture::exec("DELETE FROM yonghu.rizhi"));
    }

    // Both ways must leave the same balance and flags; they differ in their question, their log
    // text and the message for a second try.
    void reversesOnceAndOnlyOnce_data()
    {
        QTest::addColumn<bool>("fromJournal");
        QTest::addColumn<QString>("log");
        QTest::newRow("反充值") << false << topupreversal::kLogText;
        QTest::newRow("the journal's 单据红冲") << true << doc::reversal::kLogText;
    }
    void reversesOnceAndOnlyOnce()
    {
        QFETCH(bool, fromJournal);
        QFETCH(QString, log);
        ScriptedPrompter sp;
        sp.answerYes();
        // The journal's way answers with an Outcome and the other with a bool, so each result is
        // checked in its own form.
        if (fromJournal)
            QCOMPARE(doc::reversal::reverseDocument(serial, topup::kKind), doc::reversal::Outcome::Reversed);
        else
            QVERIFY(topupreversal::reverse(serial, QStringLiteral("充值")));
        QCOMPARE(sp.questions, QStringList{fromJournal ? doc::reversal::kConfirm : topupreversal::kAsk});
        QVERIFY(sp.messages.isEmpty());
        // 30 - 120 = -90: the credited amount counts, not the 100 paid in cash.
        QCOMPARE(cardBalance(), -90.0);  // below 0, as the question warns
        QCOMPARE(flags(serial), QStringLiteral("1/1/1"));
        QCOMPARE(docfixture::count("yonghu.rizhi"), 1);
        QCOMPARE(docfixture::text("SELECT neirong FROM yonghu.rizhi"), log);
        // The reversal flags the rows that are there instead of writing opposite ones, so the
        // counts stay as the posting left them.
        QCOMPARE(docfixture::count("dian.mingxi"), 1);  // nothing added
        QCOMPARE(docfixture::count("dian.liushui", "lei='会员充值'"), 1);
        // Once only.
        sp.clear();
        sp.answerYes();
        if (fromJournal)
            doc::reversal::reverseDocument(serial, topup::kKind);
        else
            QVERIFY(!topupreversal::reverse(serial, QStringLiteral("充值")));
        QCOMPARE(sp.last(), fromJournal ? doc::reversal::kAlreadyReversed : topupreversal::kAlreadyReversed);
        // A second deduction would show as -210, and a second log entry as a count of 2.
        QCOMPARE(cardBalance(), -90.0);
        QCOMPARE(docfixture::count("yonghu.rizhi"), 1);
    }

    void aCardPaymentRowIsRefusedAfterTheQuestion()
    {
        ScriptedPrompter sp;
        sp.answerYes();
        QVERIFY(!topupreversal::reverse(QStringLiteral("LS-2026-12-14-001"), QStringLiteral("消费")));
        // `shown` keeps kind and text of each prompt in order, which proves that the question came
        // before the refusal.
        QCOMPARE(sp.shown, (QStringList{prompt::kAsk + "|" + topupreversal::kAsk, prompt::kInfo + "|" + topupreversal::kNotTopUp}));
        QCOMPARE(cardBalance(), 30.0);
        // The refused call must leave the top-up's own rows unflagged as well.
        QCOMPARE(flags(serial), QStringLiteral("0/0/0"));
    }

    void twoComputersReverseItOnce()
    {
        ScriptedPrompter sp;
        // Both runs add to this counter at the same time, so it has to be atomic.
        std::atomic<int> reversed{0};
        bool ok[2] = {false, false};
        // Each run works on a connection of its own, like a separate computer. It returns true
        // whether it won or lost, since losing is a proper result here; only the counter tells who
        // reversed.
        docfixture::atOnce(QStringLiteral("reverser"), [&](const QString& connection) {
            // The caller supplies the log text and the already-reversed message, so the shared
            // reversal speaks with the top-up's own words.
            const auto o = doc::reversal::reverse(serial, topup::kKind, connection,
                                                  {topupreversal::kLogText, topupreversal::kAlreadyReversed});
            reversed += o == doc::reversal::Outcome::Reversed;
            return true;
        }, ok);
        // Exactly one run may win. The balance confirms it: -90 is one deduction of 120 from 30,
        // two would give -210.
        QCOMPARE(reversed.load(), 1);
        QCOMPARE(cardBalance(), -90.0);
        QCOMPARE(docfixture::count("yonghu.rizhi"), 1);
    }

    void theRightComesFirst()
    {
        // Sets the current user's right for the top-up function to a level that the reversal
        // refuses.
        docfixture::grantRights({{membertexts::kFnTopUp, 2}});
        ScriptedPrompter sp;
        sp.answerYes();
        QVERIFY(!topupreversal::reverse(serial, QStringLiteral("充值")));
        QCOMPARE(sp.messages, QStringList{rights::kRefusal});
        // A "yes" was ready, yet no question was put: the right is checked before the user is
        // asked, and the balance stays at 30.
        QVERIFY(sp.questions.isEmpty());
        QCOMPARE(cardBalance(), 30.0);
    }
};

MIRL_TEST_MAIN(TestTopUpReversal)
#include "tst_topupreversal.moc"
