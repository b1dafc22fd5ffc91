// A posted counter return after the counter on both engines: opened again
// as the journal opens it (posted or reversed, today's retail price, the
// money as stored), printed again at the print level, browsed over the
// standing returns, and reversed exactly as it was posted.
#include "RetailFixture.h"
#include "RetailReturnFixture.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
// Exercises a counter return once it is posted, without a window: retail::Counter is driven
// directly and the stored results are read back from the database. The tests post a return, then
// use a fresh Counter or the reversal functions on the number that posting gave. That number is
// the only link between the two stages, so what is checked must come from storage and not from the
// Counter that posted it. The scripted prompter supplies answers and records messages, which lets
// a refusal be checked by its text as well as by its result.
const doc::DocKind& journalReturnKind() { return *doc::kindByName(retail::msg::kReturnTitle); }

// P × 3 for member V001 with 100 handed over; its number.
QString postMemberReturn()
{
    // The number is read only after checkout() succeeds; a refused checkout yields an empty
    // string, which callers can test with isEmpty().
    ScriptedPrompter p;
    retail::Counter c(journalReturnKind());
    counterreturn::fillReturn(c, QStringLiteral("V001"), QStringLiteral("3"), QStringLiteral("100"));
    return c.checkout() ? c.session().m_strPostingNumber : QString();
}

doc::reversal::Outcome reverseReturn(const QString& number)
{
    ScriptedPrompter p;
    return doc::reversal::reverse(number, retail::msg::kReturnTitle);
}
}

class TestRetailReturnJournal : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    // Qt Test runs this before each data row, not just once per test function, so the exact row
    // counts and stock figures below start from the same seed. The database itself is opened once
    // for the whole class.
    void init() { counterreturn::seed(); }

    void openedAsTheJournalOpensIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("found");
        QTest::newRow("posted") << "view" << false << true;
        QTest::newRow("reversed") << "hong" << true << true;
        // The mode has to match the document's state: "view" finds a posted return and "hong" a
        // reversed one. The two crossed rows must fail to open with the not-found message.
        QTest::newRow("reversed asked as posted") << "view" << true << false;
        QTest::newRow("posted asked as reversed") << "hong" << false << false;
    }
    void openedAsTheJournalOpensIt()
    {
        QFETCH(QString, mode);
        QFETCH(bool, reversed);
        QFETCH(bool, found);
        const QString number = postMemberReturn();
        QVERIFY(!number.isEmpty());
        if (reversed)
            QCOMPARE(reverseReturn(number), doc::reversal::Outcome::Reversed);
        // The retail price changed since: the shown value follows it, the refund does not.
        retailfixture::setPrices(ids().product, 25, 0, 100, 25);
        ScriptedPrompter p;
        retail::Counter c(journalReturnKind());
        QCOMPARE(c.open(mode, number), found);
        if (!found) {
            QCOMPARE(p.last(), doc::msg::kNotFound);
            return;
        }
        // From here on the posted and the reversed rows share the same expectations, including the
        // same read-only text.
        QVERIFY(c.isLoaded());
        QCOMPARE(c.head().number, number);
        QCOMPARE(c.head().member, QStringLiteral("V001"));
        QCOMPARE(c.head().handler, QStringLiteral("张三"));
        QCOMPARE(c.head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(c.head().store, QStringLiteral("总店"));
        QCOMPARE(c.head().payMethod, QStringLiteral("现金付款"));
        QCOMPARE(c.lineCount(), 1);
        // Today's price and the stored price sit side by side on the line: linshou is the new 25,
        // while jia stays at the 17 refunded per unit.
        QCOMPARE(c.lines()[0].product.value("linshou").toDouble(), 25.0);
        QCOMPARE(c.lines()[0].jia, QStringLiteral("17"));
        // Worked through: 3 × 25 = 75 at today's price, the stored refund is 3 × 17 = 51, and 51 /
        // 75 gives the 68 percent. The 100 handed over less 51 leaves 49.
        QCOMPARE(c.receivable(), QStringLiteral("75"));
        QCOMPARE(c.totalDiscount(), QStringLiteral("68"));
        QCOMPARE(c.received(), QStringLiteral("51"));
        QCOMPARE(c.tendered(), QStringLiteral("100"));
        QCOMPARE(c.change(), QStringLiteral("49"));
        QCOMPARE(c.readOnlyText(), doc::msg::kPostedReadOnly);
    }

    // A shown return prints again at the print level and writes nothing.
    void printedAgainAtThePrintLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("printed");
        QTest::newRow("view only") << 1 << false;
        QTest::newRow("print") << 2 << true;
    }
    void printedAgainAtThePrintLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, printed);
        // Posting comes before grantRights, so the level under test governs only the reopening and
        // the printing.
        const QString number = postMemberReturn();
        grantRights({{retail::msg::kReturnTitle, level}});
        ScriptedPrompter p;
        retail::Counter c(journalReturnKind());
        QVERIFY(c.open(doc::kModeView, number));
        int prints = 0;
        // Counts the calls and reports success each time, since the incremented count is above
        // zero.
        c.printReceipt = [&prints] { return ++prints > 0; };
        const QString before = books({"djlinshoutui"});
        // checkout() returns false in both rows because nothing is posted, even when the receipt
        // prints. The print count and the presence of a message tell the two cases apart: level 1
        // gives a message and no print, level 2 one print and no message.
        QVERIFY(!c.checkout());
        QCOMPARE(prints, printed ? 1 : 0);
        QCOMPARE(p.messages.isEmpty(), printed);
        QCOMPARE(books({"djlinshoutui"}), before);
    }

    // 上一张 and 下一张 go over the standing returns, 快速定位 to a posted one.
    void browsePostedReturns()
    {
        // Quantities 1, 2 and 3 differ so that a line's shu shows which return is really loaded,
        // beyond its number.
        const QString t1 = counterreturn::postReturn(QString(), QStringLiteral("1"));
        const QString t2 = counterreturn::postReturn(QString(), QStringLiteral("2"));
        const QString t3 = counterreturn::postReturn(QString(), QStringLiteral("3"));
        QVERIFY(!t1.isEmpty() && !t2.isEmpty() && !t3.isEmpty());
        QCOMPARE(reverseReturn(t2), doc::reversal::Outcome::Reversed);
        ScriptedPrompter p;
        retail::Counter c(journalReturnKind());
        QVERIFY(c.open(doc::kModeView, t3));
        // The reversed t2 is skipped in both directions: back from t3 lands on t1, and forward
        // from t1 lands on t3.
        QVERIFY(c.previous());
        QCOMPARE(c.head().number, t1);
        QCOMPARE(c.lines()[0].shu, QStringLiteral("1"));
        QVERIFY(!c.previous());
        QCOMPARE(p.last(), QStringLiteral("没有上一张!"));
        QVERIFY(c.next());
        QCOMPARE(c.head().number, t3);
        QVERIFY(!c.next());
        QCOMPARE(p.last(), QStringLiteral("没有下一张!"));
        // A failed locate must leave the shown document alone, so both the number and the line are
        // still those of t3.
        QVERIFY(!c.locate(t2));
        QCOMPARE(p.last(), doc::msg::kNotFound);
        QCOMPARE(c.head().number, t3);
        QCOMPARE(c.lines()[0].shu, QStringLiteral("3"));
        QVERIFY(c.locate(t1));
        QCOMPARE(c.head().number, t1);
    }

    // The reversal takes the goods out again at the average cost and gives
    // back the statistics, the performance and exactly what the member lost.
    void reversedExactly_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("newRate");
        QTest::newRow("member") << "V001" << 0.1;
        // The rate is changed between posting and reversal. Figures worked out again from the
        // current rate would differ from what was taken, yet both member rows must end at the same
        // 100/500.
        QTest::newRow("rate changed since") << "V001" << 1.0;
        QTest::newRow("no member") << "" << 0.1;
    }
    void reversedExactly()
    {
        QFETCH(QString, member);
        QFETCH(double, newRate);
        ScriptedPrompter p;
        retail::Counter c(journalReturnKind());
        counterreturn::fillReturn(c, member, QStringLiteral("3"), QStringLiteral("100"));
        QVERIFY(c.checkout());
        const QString number = c.session().m_strPostingNumber;
        // The return brought 3 pieces in at cost 10, giving 8 pieces worth 80. Taking them out
        // again must lead to 5 worth 50, with the average still 10.
        QCOMPARE(stockRow(ids().product), QStringLiteral("8/80/10"));
        QVERIFY(exec(QStringLiteral("UPDATE dian.hyjifen SET bili=%1").arg(newRate)));

        p.answerYes();
        QCOMPARE(doc::reversal::reverseDocument(number, retail::msg::kReturnTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(stockRow(ids().product), QStringLiteral("5/50/10"));
        QCOMPARE(stockRow(ids().product, ids().warehouse), QStringLiteral("5/50/10"));
        QCOMPARE(counterreturn::figures("dian.spxs", {"shu", "jine", "junjia"}), QStringLiteral("10/200/20"));
        QCOMPARE(counterreturn::figures("dian.spxsdian", {"shu", "jine", "junjia"}), QStringLiteral("10/200/20"));
        QCOMPARE(counterreturn::figures("dian.hy", {"jifen", "jine"}, QStringLiteral("hyid=%1").arg(ids().member)), QStringLiteral("100/500"));
        QCOMPARE(counterreturn::figures("dian.ygyeji", {"shu", "jine"}), QStringLiteral("50/500"));
        // Checked as a pair: the single row now carries 红 and none is left as 过, so the return
        // cannot count as posted and reversed at once.
        QCOMPARE(count("dian.djlinshoutui", "guozang='红'"), 1);
        QCOMPARE(count("dian.djlinshoutui", "guozang='过'"), 0);
        QCOMPARE(count("dian.spmingxi", "lei='零售退货单' AND hong=1 AND ruku=3"), 1);
        QCOMPARE(count("dian.spmingxi", "lei='零售退货单' AND hong=2"), 1);
        QCOMPARE(count("dian.spxsmingxi", "lei='零售退货单' AND hong=1"), 1);
        QCOMPARE(count("dian.liushui", "lei='零售退货单' AND hong=1"), 1);
        QCOMPARE(count("dian.mingxi", "lei='零售退货单' AND hong=1"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='单据红冲'"), 1);
        QCOMPARE(invariantFault(), QString());

        // Clearing the prompter first means the message checked below comes from this second
        // attempt.
        p.clear();
        p.answerYes();
        QCOMPARE(doc::reversal::reverseDocument(number, retail::msg::kReturnTitle), doc::reversal::Outcome::AlreadyReversed);
        QCOMPARE(p.last(), doc::reversal::kAlreadyReversed);
        // Had the refused attempt moved stock again, another 3 pieces would be gone and this would
        // read 2/20/10.
        QCOMPARE(stockRow(ids().product), QStringLiteral("5/50/10"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it for the
// slots to be found and linked.
MIRL_TEST_GUILESS_MAIN(TestRetailReturnJournal)
#include "tst_retailreturnjournal.moc"
