// The counter without its dialog, on both engines: member prices fixed when
// a line is added, the money panel (totals, discount, change), the amount
// received taken off one line, the round-off kept as a state and booked onto
// a line of the lines F3 posts, and the number of a first sale.
#include "RetailFixture.h"
#include "data/ServerTime.h"
#include "documents/Numbering.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "members/CounterService.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
// A new sale whose lines have these amounts (quantity 1 each).
void linesOf(retail::Counter& c, const QStringList& amounts)
{
    // The counter must have no lines yet, because row i is taken to be the line just added.
    // QVERIFY returns from this helper, not from the calling test, so after a failure here the
    // test still runs on with whatever lines there are.
    for (int i = 0; i < amounts.size(); ++i) {
        QVERIFY(c.addProduct(retailfixture::ids().product));
        QVERIFY(c.editCell(i, QStringLiteral("jine"), amounts[i]));
    }
}

// Lines that are not products are left out, so a position in the result matches the position in
// the counter's list only while no such line comes before it.
QStringList amounts(const QList<doc::Line>& lines)
{
    QStringList out;
    for (const doc::Line& l : lines)
        if (l.isProduct())
            out << l.jine;
    return out;
}
}

// One database connection setup serves the whole class, while QtTest calls init() before each test
// function and each data row. A case may therefore change prices, switches or members and leave
// them changed, as the next one is seeded again first.
class TestRetailCounter : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        retailfixture::seed();
    }

    void pricing_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("memberPrice");
        QTest::addColumn<QStringList>("line");  // deal price, discount, amount

        // The product's own discount and deal price as pricing() stores them: 85 percent of the
        // retail price 20 is 17. It is expected wherever neither a card discount nor a member
        // price applies.
        const QStringList own{"17", "85", "17"};
        // The card's 95 percent gives 20 x 0.95 = 19. It goes before the stored member price of 18
        // and the product's own 17, although both are lower.
        QTest::newRow("discount card 95") << "8001" << 18.0 << QStringList{"19", "95", "19"};
        QTest::newRow("discount card by phone") << "13900000002" << 18.0 << QStringList{"19", "95", "19"};
        // A member price below the retail price becomes the deal price, and the discount is worked
        // back from it: 18 / 20 = 90 percent.
        QTest::newRow("member price 18") << "M001" << 18.0 << QStringList{"18", "90", "18"};
        QTest::newRow("member price by name") << QStringLiteral("张三") << 18.0 << QStringList{"18", "90", "18"};
        // The member price counts when it lies between 0 and the retail price. At 20 (equal), 25
        // (above) and 0 the line falls back to the product's own 17.
        QTest::newRow("member price 20") << "M001" << 20.0 << own;
        QTest::newRow("member price 25") << "M001" << 25.0 << own;
        QTest::newRow("member price 0") << "M001" << 0.0 << own;
        // A void member and an unknown card do not stop the sale: addProduct still succeeds and
        // the line is priced as for a walk-in customer.
        QTest::newRow("void member") << "8009" << 18.0 << own;
        QTest::newRow("no such card") << "9999" << 18.0 << own;
        QTest::newRow("walk-in customer") << "" << 18.0 << own;
    }
    void pricing()
    {
        QFETCH(QString, member);
        QFETCH(double, memberPrice);
        QFETCH(QStringList, line);
        retailfixture::setPrices(retailfixture::ids().product, 20, memberPrice, 85, 17);
        retail::Counter c;
        QVERIFY(c.open());
        // The member goes into the head before the product is added, since the price is settled at
        // that moment; set later, it would leave the line at 17.
        c.head().member = member;
        QVERIFY(c.addProduct(retailfixture::ids().product));
        const doc::Line& l = c.lines().first();
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{l.jia, l.zhekou, l.jine}), line);
        QCOMPARE(l.shu, QStringLiteral("1"));
        // The price stays when the member changes afterwards.
        c.head().member.clear();
        c.updateTotals();
        QCOMPARE(c.lines().first().jia, line.first());
    }

    void roundedDealPrice()
    {
        retailfixture::setOption(retail::msg::kRoundDealPrice, true);
        // No member price and a deal price of 12.5: with the switch on, the half goes up to 13,
        // and the amount is 1 x 13, taken from the rounded price and not from 12.5.
        retailfixture::setPrices(retailfixture::ids().product, 20, 0, 62, 12.5);
        retail::Counter c;
        QVERIFY(c.open());
        QVERIFY(c.addProduct(retailfixture::ids().product));
        QCOMPARE(c.lines().first().jia, QStringLiteral("13"));
        QCOMPARE(c.lines().first().jine, QStringLiteral("13"));
    }

    void editsFollowTheSwitches_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refusal");
        // Deal price and amount share one switch and one refusal text; the discount has its own
        // pair.
        QTest::newRow("deal price") << retail::msg::kEditDealPrice << "jia" << retail::msg::kDealPriceFixed;
        QTest::newRow("amount") << retail::msg::kEditDealPrice << "jine" << retail::msg::kDealPriceFixed;
        QTest::newRow("discount") << retail::msg::kEditDiscount << "zhekou" << retail::msg::kDiscountFixed;
    }
    void editsFollowTheSwitches()
    {
        QFETCH(QString, option);
        QFETCH(QString, field);
        QFETCH(QString, refusal);
        retailfixture::setOption(option, false);
        // The prompter is not passed to the counter, yet it collects the counter's messages, so it
        // has to exist before the first call that may raise one.
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(c.open());
        QVERIFY(c.addProduct(retailfixture::ids().product));
        // Asking beforehand and trying the edit must give the same text, so that a caller can
        // explain the lock without attempting a change.
        QCOMPARE(c.editRefusal(field), refusal);
        QVERIFY(!c.editCell(0, field, QStringLiteral("10")));
        QCOMPARE(p.last(), refusal);
        QCOMPARE(c.lines().first().jine, QStringLiteral("17"));
        // The quantity is always the cashier's.
        QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("3")));
        QCOMPARE(c.lines().first().jine, QStringLiteral("51"));
    }

    void receivedAmountTakenOffOneLine()
    {
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(c.open());
        // The amounts add up to 100 and are chosen so that the small first line cannot cover a
        // reduction of 5 while the next one can.
        linesOf(c, {"3", "50", "47"});
        QCOMPARE(c.received(), QStringLiteral("100"));
        // The first line cannot take 5; the second does, its price and discount follow.
        QVERIFY(c.applyReceivedAmount(QStringLiteral("95")));
        QCOMPARE(amounts(c.lines()), (QStringList{"3", "45", "47"}));
        QCOMPARE(c.lines()[1].jia, QStringLiteral("45"));
        // The discount is measured against the retail price of 20, so 45 / 20 gives 225; a value
        // above 100 is valid here.
        QCOMPARE(c.lines()[1].zhekou, QStringLiteral("225"));
        QCOMPARE(c.received(), QStringLiteral("95"));
        QCOMPARE(c.tendered(), QStringLiteral("95"));
        QVERIFY(p.messages.isEmpty());
        // Equal to the total: nothing changes.
        QVERIFY(c.applyReceivedAmount(QStringLiteral("95")));
        QCOMPARE(amounts(c.lines()), (QStringList{"3", "45", "47"}));
    }

    void receivedAmountRefused_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("message");
        // One cent over the total of 100 is already refused: the received amount can lower the
        // lines but not raise them.
        QTest::newRow("above the total") << "100.01" << retail::msg::kReceivedAboveTotal;
        // The gap is 100 - 40 = 60 and the largest line is 50. The reduction is not spread over
        // several lines, although together they could cover it.
        QTest::newRow("no line covers the gap") << "40" << retail::msg::kReductionTooLarge;
    }
    void receivedAmountRefused()
    {
        QFETCH(QString, received);
        QFETCH(QString, message);
        ScriptedPrompter p;
        retail::Counter c;
        QVERIFY(c.open());
        linesOf(c, {"3", "50", "47"});
        QVERIFY(!c.applyReceivedAmount(received));
        // Comparing the whole list checks the text and also that the cashier is told just once.
        QCOMPARE(p.messages, QStringList{message});
        QCOMPARE(amounts(c.lines()), (QStringList{"3", "50", "47"}));
        QCOMPARE(c.received(), QStringLiteral("100"));
    }

    void change_data()
    {
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("change");
        QTest::newRow("more than received") << "100" << "12.7";
        // Too little money is no error: 50 - 87.3 is shown as a negative change.
        QTest::newRow("less than received") << "50" << "-37.3";
        QTest::newRow("exact") << "87.3" << "0";
        // 87.35 - 87.3 is not exactly 0.05 in binary floating point, so this row fails if the
        // difference is shown without rounding to the cent.
        QTest::newRow("to the cent") << "87.35" << "0.05";
        QTest::newRow("whole") << "136.3" << "49";
    }
    void change()
    {
        QFETCH(QString, tendered);
        QFETCH(QString, change);
        retail::Counter c;
        QVERIFY(c.open());
        linesOf(c, {"87.3"});
        // 收款金额 follows the total until it is typed.
        QCOMPARE(c.tendered(), QStringLiteral("87.3"));
        QCOMPARE(c.change(), QStringLiteral("0"));
        c.setTendered(tendered);
        QCOMPARE(c.change(), change);
        // The edit leaves the total at 87.3 but runs the recalculation, which must not put the
        // total back over the typed amount.
        QVERIFY(c.editCell(0, QStringLiteral("jine"), QStringLiteral("87.3")));
        QCOMPARE(c.tendered(), tendered);
    }

    void roundOffIsAState()
    {
        retail::Counter c;
        QVERIFY(c.open());
        linesOf(c, {"40", "47.6"});
        c.setRoundOff(true);
        // 40 + 47.6 = 87.6 is rounded to the nearest whole amount, here upwards.
        QCOMPARE(c.received(), QStringLiteral("88"));
        // Nothing has been typed as tendered, so it follows the rounded 88 and not the exact 87.6;
        // otherwise a change of 0.4 would appear.
        QCOMPARE(c.change(), QStringLiteral("0"));
        // It stays after a line edit: 90.4 shows 90.
        QVERIFY(c.editCell(1, QStringLiteral("jine"), QStringLiteral("50.4")));
        QCOMPARE(c.received(), QStringLiteral("90"));
        // Booked onto the line ApplyReceivedAmount would choose, on the lines
        // F3 posts: they add up to the amount shown.
        QString refusal;
        // The exact total is 90.4 and the shown one 90, so 0.4 has to come off. The first line can
        // take it: 40 - 0.4 = 39.6.
        const std::optional<QList<doc::Line>> folded = c.foldedLines(&refusal);
        QVERIFY(folded);
        QCOMPARE(amounts(*folded), (QStringList{"39.6", "50.4"}));
        // The form keeps its own lines: unticked, the exact total again.
        QCOMPARE(amounts(c.lines()), (QStringList{"40", "50.4"}));
        // The head keeps the exact total while received() gives the rounded one, which is why
        // clearing the state brings back 90.4 with no line having to be restored.
        QCOMPARE(c.head().payable, QStringLiteral("90.4"));
        QCOMPARE(c.received(), QStringLiteral("90"));
        c.setRoundOff(false);
        QCOMPARE(c.received(), QStringLiteral("90.4"));
        QCOMPARE(amounts(*c.foldedLines(&refusal)), amounts(c.lines()));
    }

    void roundOffRaisesTheFirstLine()
    {
        retail::Counter c;
        QVERIFY(c.open());
        linesOf(c, {"40", "47.6"});
        c.setRoundOff(true);
        QString refusal;
        const std::optional<QList<doc::Line>> folded = c.foldedLines(&refusal);
        QVERIFY(folded);
        // Rounding up adds to a line instead: 88 - 87.6 = 0.4 goes onto the first one, 40 + 0.4 =
        // 40.4.
        QCOMPARE(amounts(*folded), (QStringList{"40.4", "47.6"}));
        QCOMPARE(c.received(), QStringLiteral("88"));
        // The comparison is on text, so the folded price must carry two decimals, unlike the
        // amount beside it.
        QCOMPARE(folded->first().jia, QStringLiteral("40.40"));
    }

    void totalDiscount_data()
    {
        QTest::addColumn<double>("retail");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("discount");
        // Ten pieces at 18 make 180 against a retail value of 10 x 20 = 200, hence 90 percent.
        QTest::newRow("180 of 200") << 20.0 << true << "90";
        QTest::newRow("switched off") << 20.0 << false << "0";
        // With a retail value of 0 there is nothing to divide by, and the discount is shown as 0.
        QTest::newRow("no retail value") << 0.0 << true << "0";
    }
    void totalDiscount()
    {
        // This local variable has the same name as the namespace. The retail:: qualifiers below
        // still work, because a name before :: is looked up among namespaces and types, not
        // variables.
        QFETCH(double, retail);
        QFETCH(bool, automatic);
        QFETCH(QString, discount);
        retailfixture::setOption(retail::msg::kAutoTotalDiscount, automatic);
        retailfixture::setPrices(retailfixture::ids().product, retail, 0, 90, 18);
        retail::Counter c;
        QVERIFY(c.open());
        QVERIFY(c.addProduct(retailfixture::ids().product));
        QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("10")));
        QCOMPARE(c.received(), QStringLiteral("180"));
        QCOMPARE(c.receivable(), retail == 0 ? QStringLiteral("0") : QStringLiteral("200"));
        QCOMPARE(c.totalQuantity(), QStringLiteral("10"));
        QCOMPARE(c.totalDiscount(), discount);
    }

    void firstSaleNumber()
    {
        retail::Counter c;
        QVERIFY(c.open());
        // The date comes from the database server through the counter's own connection, so the
        // test holds when the local clock shows another day.
        const QDate server = servertime::now(c.session().conn()).date();
        QCOMPARE(c.head().number, QStringLiteral("LS-") + server.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-001"));
        // The counter row now exists and the number was not taken by showing it.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='零售单'"), 1.0);
    }

    void memberMatchesAreCounted()
    {
        // A phone two members share: the counter learns there are two.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET dianhua='13900000001' WHERE hyid=%1").arg(retailfixture::ids().memberD)));
        CAdoConn c;
        const members::CardMatch m = members::findForSale(c, QStringLiteral("13900000001"));
        QCOMPARE(m.matches, 2);
        // A card is handed back even though the match is ambiguous, so a caller has to look at
        // matches before relying on it.
        QVERIFY(m.card);
    }
};

MIRL_TEST_GUILESS_MAIN(TestRetailCounter)
#include "tst_retailcounter.moc"
