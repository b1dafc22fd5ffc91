// Line arithmetic as it is typed into a document grid: what each edited cell
// recomputes, the text forms, and the amount that cannot give a price.
#include "documents/LineEntry.h"
#include "support/TestMain.h"

#include <QtTest>

using doc::LineCell;

// Each pair of slots is a table and the check that Qt Test runs once per row of it. The first
// covers plain lines of quantity, price and amount, the second lines that also carry a retail
// price and a discount, the third the text form of a number. Cells travel through the tables as
// ints and are cast back to LineCell before recomputeLine() changes the line in place.
class TestLineEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The qty, price and amount columns hold the line with the edited cell already typed in. The
    // After columns hold the texts expected once the other cells have followed.
    void recompute_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("qtyAfter");
        QTest::addColumn<QString>("priceAfter");
        QTest::addColumn<QString>("amountAfter");
        const int q = int(LineCell::Quantity), p = int(LineCell::Price), a = int(LineCell::Amount), o = int(LineCell::Other);
        QTest::newRow("quantity times price") << q << "2" << "12.5" << "12.5" << true << "2" << "12.5" << "25";
        QTest::newRow("price edited") << p << "3" << "1.5" << "0" << true << "3" << "1.5" << "4.5";
        // 3 × 3.333 = 9.999, which is 10.00 to the cent and is written without its zeros.
        QTest::newRow("amount to the cent") << q << "3" << "3.333" << "0" << true << "3" << "3.333" << "10";
        // As a double 2.675 lies slightly below its decimal value, so rounding the raw binary
        // number would give 2.67.
        QTest::newRow("half a cent rounds away from zero") << p << "1" << "2.675" << "0" << true << "1" << "2.675" << "2.68";
        // 10 / 3 is kept as 3.33, and the amount is not worked out again from it, which would make
        // it 9.99.
        QTest::newRow("amount gives two decimals") << a << "3" << "0" << "10" << true << "3" << "3.33" << "10";
        QTest::newRow("amount gives a whole price") << a << "3" << "0" << "9" << true << "3" << "3" << "9";
        QTest::newRow("amount 60 for 10") << a << "10" << "0" << "60" << true << "10" << "6" << "60";
        // 10.5 / 4 = 2.625 gives the price 2.63. Multiplying back would make 10.52, so the typed
        // amount has to win.
        QTest::newRow("amount keeps what was typed") << a << "4" << "1" << "10.5" << true << "4" << "2.63" << "10.5";
        // Empty cells are rewritten as 0, while the letters in the next row count as 0 in the
        // product but stay in their cell.
        QTest::newRow("empty cells read 0") << q << "" << "5" << "" << true << "0" << "5" << "0";
        QTest::newRow("letters count 0") << p << "abc" << "5" << "9" << true << "abc" << "5" << "0";
        // No price can come from a division by 0, so the call returns false and leaves all three
        // texts alone; in the next row even the empty quantity stays empty.
        QTest::newRow("amount at quantity 0 is refused") << a << "0" << "7" << "60" << false << "0" << "7" << "60";
        QTest::newRow("amount at empty quantity is refused") << a << "" << "7" << "60" << false << "" << "7" << "60";
        QTest::newRow("negative quantity") << q << "-2" << "5" << "0" << true << "-2" << "5" << "-10";
        // 2 × 5 is not worked out here, because no figure was edited; the empty amount just
        // becomes 0.
        QTest::newRow("note changes no number") << o << "2" << "5" << "" << true << "2" << "5" << "0";
        // Each figure counts as its column keeps it.
        QTest::newRow("quantity below four decimals is 0") << q << "0.00004" << "5" << "" << true << "0.00004" << "5" << "0";
        // 1.00005 counts as 1.0001, and 100 times that is 100.01, yet the cell keeps the text as
        // typed.
        QTest::newRow("quantity to four decimals") << q << "1.00005" << "100" << "" << true << "1.00005" << "100" << "100.01";
        // The quantity counts as 0.0000, so this is refused like a plain 0 although the typed
        // number is not zero.
        QTest::newRow("amount at a quantity that rounds to 0") << a << "0.00001" << "7" << "60" << false << "0.00001" << "7" << "60";
        // QString reads "inf" as a valid double, so without this rule the amount would become
        // infinite.
        QTest::newRow("not finite counts 0") << p << "inf" << "5" << "9" << true << "inf" << "5" << "0";
    }
    void recompute()
    {
        QFETCH(int, edited);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, ok);
        doc::LineNumbers n{qty, price, amount};
        // The texts are compared after a refusal too, which proves that a refused edit changes
        // nothing.
        QCOMPARE(doc::recomputeLine(LineCell(edited), &n), ok);
        QTEST(n.quantity, "qtyAfter");
        QTEST(n.price, "priceAfter");
        QTEST(n.amount, "amountAfter");
    }

    // Lines priced from the retail price with a discount: the one
    // arithmetic of the sale, the sales return, the counter and the retail return.
    void discountedLine_data()
    {
        // Here typed is the new text of the edited cell, and qty, discount, price and amount are
        // the line before it. The discount is the percentage of the retail price that is paid, so
        // 100 means full price.
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<double>("retail");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("roundDeal");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("discountAfter");
        QTest::addColumn<QString>("priceAfter");
        QTest::addColumn<QString>("amountAfter");
        const int q = int(LineCell::Quantity), p = int(LineCell::Price), a = int(LineCell::Amount), d = int(LineCell::Discount);
        QTest::newRow("discount gives the deal price") << d << "85" << "3" << 20.0 << "100" << "20" << "60" << false << true
                                                       << "85" << "17" << "51";
        // 19.9 × 85% = 16.915, which roundDeal turns into 17, and 3 × 17 = 51.
        QTest::newRow("discount, whole units") << d << "85" << "3" << 19.9 << "100" << "19.9" << "59.7" << true << true
                                               << "85" << "17" << "51";
        // The same line without roundDeal keeps 16.915, and 3 × 16.915 = 50.745 becomes 50.75.
        QTest::newRow("discount, to the cent") << d << "85" << "3" << 19.9 << "100" << "19.9" << "59.7" << false << true
                                               << "85" << "16.915" << "50.75";
        // The fraction is cut off, not rounded: 85.9 counts as 85 and the cell is rewritten.
        QTest::newRow("discount typed with a fraction") << d << "85.9" << "1" << 20.0 << "100" << "20" << "20" << false << true
                                                        << "85" << "17" << "17";
        // 50 / 3 gives 16.67, about 83.3% of 20, so the discount shows 83. The price is not taken
        // back from it, as 83% would be 16.60.
        QTest::newRow("amount gives price and discount") << a << "50" << "3" << 20.0 << "100" << "20" << "60" << false << true
                                                         << "83" << "16.67" << "50";
        QTest::newRow("amount gives a whole price") << a << "60" << "3" << 20.0 << "80" << "16" << "48" << false << true
                                                    << "100" << "20" << "60";
        // 17.99 / 20 is 89.95%, cut to 89.
        QTest::newRow("deal price truncates the discount") << p << "17.99" << "1" << 20.0 << "100" << "20" << "20" << false << true
                                                           << "89" << "17.99" << "17.99";
        // 62% of 20 would be 12.40, so a new quantity keeps the price of 12.5 and only drops its
        // trailing zero.
        QTest::newRow("quantity rewrites the price plainly") << q << "2" << "1" << 20.0 << "62" << "12.50" << "12.5" << false << true
                                                             << "62" << "12.5" << "25";
        // A share of a retail price of 0 cannot be worked out, so the discount is 0 and the typed
        // price stands.
        QTest::newRow("retail price 0: discount 0") << p << "5" << "1" << 0.0 << "0" << "0" << "0" << false << true
                                                    << "0" << "5" << "5";
        QTest::newRow("retail price 0: a discount gives 0") << d << "50" << "2" << 0.0 << "0" << "5" << "10" << false << true
                                                            << "50" << "0" << "0";
        QTest::newRow("amount at quantity 0 is refused") << a << "50" << "0" << 20.0 << "85" << "17" << "0" << false << false
                                                         << "85" << "17" << "0";
        // Empty means 0 percent and not full price, so price and amount both fall to 0.
        QTest::newRow("empty discount reads 0") << d << "" << "2" << 20.0 << "85" << "17" << "34" << false << true
                                                << "0" << "0" << "0";
    }
    void discountedLine()
    {
        QFETCH(int, edited);
        QFETCH(QString, typed);
        QFETCH(QString, qty);
        QFETCH(double, retail);
        QFETCH(QString, discount);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, roundDeal);
        QFETCH(bool, ok);
        // Filled by position, so the order of the members in LineNumbers matters here.
        doc::LineNumbers n{qty, price, amount, discount, retail, true, roundDeal};
        doc::LineNumbers typedIn = n;
        // The choice below puts the text into the discount for whatever is not quantity, price or
        // amount, so a row for another cell would need its own branch.
        const LineCell cell = LineCell(edited);
        (cell == LineCell::Quantity ? typedIn.quantity
         : cell == LineCell::Price  ? typedIn.price
         : cell == LineCell::Amount ? typedIn.amount
                                    : typedIn.discount) = typed;
        QCOMPARE(doc::recomputeLine(cell, &typedIn), ok);
        if (!ok) {
            // Refused: the line stays as it was before the cell was typed.
            return;
        }
        QTEST(typedIn.discount, "discountAfter");
        QTEST(typedIn.price, "priceAfter");
        QTEST(typedIn.amount, "amountAfter");
        // Guards the rows with a retail price of 0, where an unguarded division would show up as
        // such a text.
        for (const QString& t : {typedIn.discount, typedIn.price, typedIn.amount})
            QVERIFY2(!t.contains("nan") && !t.contains("inf"), qPrintable(t));
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("no trailing zeros") << 12.5 << "12.5";
        QTest::newRow("sum of 1.5 and 2") << 3.5 << "3.5";
        QTest::newRow("six decimals at most") << 10.0 / 3 << "3.333333";
        // At six decimals this is zero, and the minus sign must go with the digits.
        QTest::newRow("negative zero") << -0.0000001 << "0";
        QTest::newRow("negative") << -2.25 << "-2.25";
    }
    void numberText()
    {
        QFETCH(double, value);
        QTEST(doc::numberText(value), "text");
    }
};

MIRL_TEST_GUILESS_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
