// Line arithmetic as it is typed into a document grid: what each edited cell
// recomputes, the text forms, and the amount that cannot give a price.
#include "documents/LineEntry.h"

#include <QtTest>

using doc::LineCell;

class TestLineEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("amount to the cent") << q << "3" << "3.333" << "0" << true << "3" << "3.333" << "10";
        QTest::newRow("half a cent rounds away from zero") << p << "1" << "2.675" << "0" << true << "1" << "2.675" << "2.68";
        QTest::newRow("amount gives two decimals") << a << "3" << "0" << "10" << true << "3" << "3.33" << "10";
        QTest::newRow("amount gives a whole price") << a << "3" << "0" << "9" << true << "3" << "3" << "9";
        QTest::newRow("amount 60 for 10") << a << "10" << "0" << "60" << true << "10" << "6" << "60";
        QTest::newRow("amount keeps what was typed") << a << "4" << "1" << "10.5" << true << "4" << "2.63" << "10.5";
        QTest::newRow("empty cells read 0") << q << "" << "5" << "" << true << "0" << "5" << "0";
        QTest::newRow("letters count 0") << p << "abc" << "5" << "9" << true << "abc" << "5" << "0";
        QTest::newRow("amount at quantity 0 is refused") << a << "0" << "7" << "60" << false << "0" << "7" << "60";
        QTest::newRow("amount at empty quantity is refused") << a << "" << "7" << "60" << false << "" << "7" << "60";
        QTest::newRow("negative quantity") << q << "-2" << "5" << "0" << true << "-2" << "5" << "-10";
        QTest::newRow("note changes no number") << o << "2" << "5" << "" << true << "2" << "5" << "0";
    }
    void recompute()
    {
        QFETCH(int, edited);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, ok);
        doc::LineNumbers n{qty, price, amount};
        QCOMPARE(doc::recomputeLine(LineCell(edited), &n), ok);
        QTEST(n.quantity, "qtyAfter");
        QTEST(n.price, "priceAfter");
        QTEST(n.amount, "amountAfter");
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("no trailing zeros") << 12.5 << "12.5";
        QTest::newRow("sum of 1.5 and 2") << 3.5 << "3.5";
        QTest::newRow("six decimals at most") << 10.0 / 3 << "3.333333";
        QTest::newRow("negative zero") << -0.0000001 << "0";
        QTest::newRow("negative") << -2.25 << "-2.25";
    }
    void numberText()
    {
        QFETCH(double, value);
        QTEST(doc::numberText(value), "text");
    }
};

QTEST_GUILESS_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
