// Reading typed figures: plain ASCII numbers take a short path of their own;
// whatever path a text takes, it reads as Qt's general reading of its NFKC
// form reads it, and a text that is no finite number is refused.
#include "data/Money.h"
#include "support/TestMain.h"

#include <QtTest>
#include <cmath>

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseReadsAsTheGeneralReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        const auto row = [](const char* name, const QString& text, bool ok, double value) {
            QTest::newRow(name) << text << ok << value;
        };
        row("whole", "12", true, 12);
        row("cents", "-3.50", true, -3.5);
        row("plus", "+7", true, 7);
        row("point first", "+.5", true, 0.5);
        row("point last", "5.", true, 5);
        row("zero", "0", true, 0);
        row("leading zeros", "007.25", true, 7.25);
        row("tenth", "0.1", true, 0.1);
        row("many digits", "123456789.123456", true, 123456789.123456);
        row("largest", "1000000000000", true, 1e12);
        row("beyond the largest", "1000000000001", false, 0);
        row("empty", "", false, 0);
        row("sign alone", "-", false, 0);
        row("point alone", ".", false, 0);
        row("two points", "1.2.3", false, 0);
        row("two signs", "+-1", false, 0);
        row("group separator", "1,000", false, 0);
        row("exponent", "1e3", true, 1000);
        row("spaces", " 12 ", true, 12);
        row("full-width", QStringLiteral("１２．５"), true, 12.5);
        row("full-width minus", QStringLiteral("－３"), true, -3);
        row("letters", "abc", false, 0);
        row("nan", "nan", false, 0);
        row("inf", "inf", false, 0);
        row("too large", "1e309", false, 0);
    }
    void parseReadsAsTheGeneralReading()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        bool good = !ok;
        const double v = money::parse(text, &good);
        QCOMPARE(good, ok);
        QCOMPARE(v, value);
        bool general = false;
        const double g = text.normalized(QString::NormalizationForm_KC).trimmed().toDouble(&general);
        if (ok)
            QCOMPARE(v, g);  // the same double, bit for bit
        QCOMPARE(money::isNumber(text), ok);
    }
};

MIRL_TEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
