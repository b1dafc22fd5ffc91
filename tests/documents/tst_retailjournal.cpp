// Posted counter sales in the journal, on both engines: a reversal gives
// back every figure the posting changed (stock at the average cost,
// statistics, performance, the member's spending and exactly the points the
// sale gave, a card payment), browsing steps over posted sales only, the
// quick locate finds posted sales only, and a stored sale shows its own
// figures beside the product's retail price of today.
#include "RetailFixture.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "data/Money.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
// Functions rather than constants, so that the ids are read when a test asks for them, after
// init() has seeded the store.
qint64 journalProduct() { return retailfixture::ids().product; }
qint64 journalMember() { return retailfixture::ids().memberM; }

// The column name is pasted into the statement as it stands, so pass literal column names. The
// figure is that of member M, whichever member a sale was made to.
double journalMemberFigure(const char* column) { return value(QStringLiteral("SELECT %1 FROM dian.hy WHERE hyid=%2").arg(QLatin1String(column)).arg(journalMember())); }
}

class TestRetailJournal : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { retailfixture::seedCounter(true); }

    void reversalGivesBackWhatTheSaleGave_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("points");
        // 90 x 0.1 gives exactly 9 points, the plain case.
        QTest::newRow("rate 0.1, 5 for 90") << 0.1 << "5" << "90" << 9.0;
        // 12.3 x 2.7 = 33.21, of which the member gets 33 whole points. The reversal must take
        // back those 33; taking back the unrounded product would leave -0.21.
        QTest::newRow("rate 2.7, 12.3") << 2.7 << "1" << "12.3" << 33.0;
    }
    void reversalGivesBackWhatTheSaleGave()
    {
        QFETCH(double, rate);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(double, points);
        // The rate has to be stored before the sale is posted, as the points are worked out from
        // it then. Without a WHERE clause it applies to every row of the table.
        QVERIFY(exec(QStringLiteral("UPDATE dian.hyjifen SET bili=%1").arg(rate)));
        const QString number = retailfixture::sell(QStringLiteral("M001"), quantity, amount);
        QVERIFY(!number.isEmpty());
        // The figures are checked after posting as well, since a sale that had changed nothing
        // would also end at the zeros expected after the reversal.
        QCOMPARE(journalMemberFigure("jifen"), points);
        QCOMPARE(journalMemberFigure("jine"), money::parse(amount));

        ScriptedPrompter p;
        QCOMPARE(doc::reversal::reverse(number, retail::msg::kTitle), doc::reversal::Outcome::Reversed);
        // Quantity, value and average cost: 10 pieces worth 120 at 12 each. The goods come back at
        // cost and not at the selling price, which would shift the average.
        QCOMPARE(stockRow(journalProduct()), QStringLiteral("10/120/12"));
        QCOMPARE(stockRow(journalProduct(), ids().warehouse), QStringLiteral("10/120/12"));
        QCOMPARE(journalMemberFigure("jifen"), 0.0);
        QCOMPARE(journalMemberFigure("jine"), 0.0);
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 0.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 0.0);
        QCOMPARE(value("SELECT shu FROM dian.spxs") + value("SELECT jine FROM dian.spxs"), 0.0);
        // The reversal does not delete the movement: one row marked 1 and one marked 2 remain, and
        // their effects on stock cancel out.
        QCOMPARE(count("dian.spmingxi", "hong=1"), 1);
        QCOMPARE(count("dian.spmingxi", "hong=2"), 1);
        QCOMPARE(count("dian.djlinshou", "guozang='红'"), 1);
        QCOMPARE(value("SELECT hong FROM dian.liushui"), 1.0);
        QCOMPARE(value("SELECT hong FROM dian.mingxi"), 1.0);
        // The minimum is used because there may be several rows; it can be 1 only if none is still
        // at 0.
        QCOMPARE(value("SELECT min(hong) FROM dian.spxsmingxi"), 1.0);
        QCOMPARE(invariantFault(), QString());
    }

    void reversalGivesTheCardItsMoneyBack()
    {
        const QString number = retailfixture::sell(QStringLiteral("M001"), QStringLiteral("5"), QStringLiteral("100"), 100);
        QVERIFY(!number.isEmpty());
        // The card held 180 and paid 100 of the sale, which leaves 80; the reversal has to bring
        // back the full 180.
        QCOMPARE(journalMemberFigure("yfjine"), 80.0);
        ScriptedPrompter p;
        QCOMPARE(doc::reversal::reverse(number, retail::msg::kTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(journalMemberFigure("yfjine"), 180.0);
        QCOMPARE(value("SELECT hong FROM dian.hyczmx"), 1.0);
        QCOMPARE(journalMemberFigure("jifen"), 0.0);
    }

    void walkInSaleTouchesNoMember()
    {
        // Sums over all members, taken before the sale, so a booking on the wrong member would
        // show up just as one on member M would.
        const QString members = text("SELECT sum(jifen) || '/' || sum(jine) || '/' || sum(yfjine) FROM dian.hy");
        const QString number = retailfixture::sell(QString(), QStringLiteral("2"));
        QVERIFY(!number.isEmpty());
        QCOMPARE(text("SELECT sum(jifen) || '/' || sum(jine) || '/' || sum(yfjine) FROM dian.hy"), members);
        ScriptedPrompter p;
        QCOMPARE(doc::reversal::reverse(number, retail::msg::kTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(text("SELECT sum(jifen) || '/' || sum(jine) || '/' || sum(yfjine) FROM dian.hy"), members);
    }

    void browsingStepsOverPostedSales()
    {
        const QString l1 = retailfixture::sell(QString(), QStringLiteral("1"));
        const QString l2 = retailfixture::sell(QString(), QStringLiteral("1"));
        const QString l3 = retailfixture::sell(QString(), QStringLiteral("1"));
        QVERIFY(!l1.isEmpty() && !l2.isEmpty() && !l3.isEmpty());
        ScriptedPrompter p;
        // Reversing the middle sale leaves a gap between two posted ones, which browsing has to
        // step over in both directions.
        QCOMPARE(doc::reversal::reverse(l2, retail::msg::kTitle), doc::reversal::Outcome::Reversed);

        retail::Counter c;
        QVERIFY(c.open(doc::kModeView, l3));
        // From the third sale this lands on the first, passing the reversed second.
        QVERIFY(c.previous());
        QCOMPARE(c.head().number, l1);
        QVERIFY(!c.previous());
        QCOMPARE(p.last(), QStringLiteral("没有上一张!"));
        // A step that finds nothing leaves the shown sale in place, so the next step still starts
        // from a valid one.
        QCOMPARE(c.head().number, l1);
        QVERIFY(c.next());
        QCOMPARE(c.head().number, l3);
        // Locating the reversed sale is refused with the same text as a number that does not
        // exist, and the view stays on the third sale.
        QVERIFY(!c.locate(l2));
        QCOMPARE(p.last(), QStringLiteral("该单据不存在!"));
        QCOMPARE(c.head().number, l3);
    }

    void storedSaleShowsItsOwnFigures()
    {
        // Three lines to member M, tendered 100; then P's retail price changes.
        ScriptedPrompter p;
        retail::Counter sale;
        QVERIFY(retailfixture::openSale(sale));
        // Set before the lines are added, so that they take the member price of 18 and not the
        // product's own 17.
        sale.head().member = QStringLiteral("M001");
        for (const char* q : {"1", "2", "1"}) {
            QVERIFY(sale.addProduct(journalProduct()));
            // The new line is addressed as the last one; the quantities 1, 2 and 1 make 4 x 18 =
            // 72.
            QVERIFY(sale.editCell(sale.lineCount() - 1, QStringLiteral("shu"), QLatin1String(q)));
        }
        sale.setTendered(QStringLiteral("100"));
        QVERIFY(sale.checkout());
        // The number is read from the session after checkout, because that is the one the sale was
        // posted under.
        const QString number = sale.session().m_strPostingNumber;
        retailfixture::setPrices(journalProduct(), 25, 18, 85, 17);

        retail::Counter c;
        QVERIFY(c.open(doc::kModeView, number));
        QCOMPARE(c.lineCount(), 3);
        const doc::Line& l = c.lines()[1];
        // The retail price is looked up afresh and shows the new 25, while the discount below
        // stays at the stored 90 (18 of 20); worked out again from 25 it would be 72.
        QCOMPARE(c.session().cellText(l, QStringLiteral("linshou")), QStringLiteral("25"));
        QCOMPARE(l.shu, QStringLiteral("2"));
        QCOMPARE(l.zhekou, QStringLiteral("90"));
        QCOMPARE(l.jia, QStringLiteral("18"));
        // Compared as a number, so the count of decimals in the stored amount does not matter.
        QCOMPARE(money::parse(l.jine), 36.0);
        QCOMPARE(c.received(), QStringLiteral("72"));
        QCOMPARE(c.tendered(), QStringLiteral("100"));
        // Both the tendered 100 and the total 72 come from the stored sale: 100 - 72 = 28.
        QCOMPARE(c.change(), QStringLiteral("28"));
        QCOMPARE(c.head().member, QStringLiteral("M001"));
        QCOMPARE(c.head().payMethod, QStringLiteral("现金付款"));
        QCOMPARE(c.readOnlyText(), QStringLiteral("该单据已过账不能修改了!"));
        // A number that is not there.
        retail::Counter none;
        QVERIFY(!none.open(doc::kModeView, QStringLiteral("LS-NONE")));
        QCOMPARE(p.last(), QStringLiteral("该单据不存在!"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestRetailJournal)
#include "tst_retailjournal.moc"
