// The card types' discount and points rules and the member's pinyin code.
#include "members/MemberRules.h"
#include "members/Members.h"
#include "support/TestMain.h"

#include <QtTest>

// Feeds fixed inputs to four functions of the members namespace and compares each result with the
// expected value in the same row. Qt Test pairs each test method with the one of the same name
// ending in _data, runs that one first to fill the table, then calls the test once per row. Rows
// stream their values in the order of the addColumn calls and QFETCH picks them up by name and
// type, so a renamed or retyped column must change in both methods.
class TestMemberRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dealPrice_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("retail");
        QTest::addColumn<double>("deal");
        QTest::newRow("95 on 20.00") << 95.0 << 20.0 << 19.0;
        QTest::newRow("100 keeps the retail price") << 100.0 << 20.0 << 20.0;
        QTest::newRow("100 on cents") << 100.0 << 9.99 << 9.99;
        // The price is not rounded to cents: 95 percent of 9.99 stays 9.4905, and the next row
        // keeps 2.655.
        QTest::newRow("fraction of a cent kept") << 95.0 << 9.99 << 9.4905;
        QTest::newRow("88.5 on 3.00") << 88.5 << 3.0 << 2.655;
    }
    void dealPrice()
    {
        QFETCH(double, percent);
        QFETCH(double, retail);
        QFETCH(double, deal);
        QCOMPARE(members::dealPrice(percent, retail), deal);
    }

    // The ratio is points divided by unit, as text: two decimals when the quotient is not whole (2
    // / 3 gives 0.67), none when it is (20 / 5 gives 4).
    void pointsRatio_data()
    {
        QTest::addColumn<QString>("unit");    // "每消费"
        QTest::addColumn<QString>("points");  // "积"
        QTest::addColumn<QString>("bili");
        QTest::newRow("1 per 10") << "10" << "1" << "0.10";
        QTest::newRow("2 per 1") << "1" << "2" << "2";
        QTest::newRow("unit 0 counts as 1") << "0" << "3" << "3";
        QTest::newRow("unit empty counts as 1") << "" << "5" << "5";
        QTest::newRow("1 per 3") << "3" << "1" << "0.33";
        QTest::newRow("2 per 3 rounds") << "3" << "2" << "0.67";
        QTest::newRow("points 0 count as 1") << "4" << "0" << "0.25";
        QTest::newRow("both empty") << "" << "" << "1";
        QTest::newRow("whole quotient") << "5" << "20" << "4";
        // Blanks around a number are ignored and a fraction is cut, not rounded: 1.9 counts as 1,
        // so the result is 1 / 10.
        QTest::newRow("read as whole numbers") << " 10 " << "1.9" << "0.10";
    }
    void pointsRatio()
    {
        QFETCH(QString, unit);
        QFETCH(QString, points);
        QFETCH(QString, bili);
        QCOMPARE(members::pointsRatioText(unit, points), bili);
    }

    void pointsEarned_data()
    {
        QTest::addColumn<double>("bili");
        QTest::addColumn<double>("collected");
        QTest::addColumn<qint64>("points");
        // The cast is needed because a streamed value must have its column's type, and a plain 9
        // is an int. 0.10 * 87.00 is 8.7, which rounds to 9.
        QTest::newRow("0.10 on 87.00") << 0.10 << 87.0 << qint64(9);
        QTest::newRow("half rounds up") << 0.50 << 5.0 << qint64(3);
        QTest::newRow("0.5 on 15.40") << 0.5 << 15.40 << qint64(8);
        QTest::newRow("sale of 0.00") << 0.10 << 0.0 << qint64(0);
        QTest::newRow("below a half") << 0.33 << 1.5 << qint64(0);
        QTest::newRow("whole ratio") << 2.0 << 12.34 << qint64(25);
        QTest::newRow("negative half away from zero") << 0.5 << -5.0 << qint64(-3);
    }
    void pointsEarned()
    {
        QFETCH(double, bili);
        QFETCH(double, collected);
        QFETCH(qint64, points);
        QCOMPARE(members::pointsEarned(bili, collected), points);
    }

    void pinyinCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("two characters") << QStringLiteral("张三") << QStringLiteral("ZS");
        // The Latin letter is skipped, not copied into the code.
        QTest::newRow("letter first") << QStringLiteral("A张") << QStringLiteral("Z");
        QTest::newRow("character without initial adds nothing") << QStringLiteral("王婷") << QStringLiteral("W");
    }
    void pinyinCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(members::pinyinCode(name), code);
    }
};

MIRL_TEST_GUILESS_MAIN(TestMemberRules)
#include "tst_memberrules.moc"
