// The lunar calendar: the converter's examples and edges, its table, and
// every day from 1929 to 2100 against the Chinese calendar of ICU.
#include "members/Nongli.h"
#include "support/TestMain.h"

#include <QtTest>
#include <unicode/ucal.h>

// Checks the conversion of Gregorian days to lunar dates in three ways: chosen days with known
// results, a walk over the year table that chains each year's length to the next new year, and a
// day-by-day comparison with ICU. The comparison accepts a difference only inside the listed date
// ranges. LunarDate is registered with Qt's meta-type system so that it can be a column type in
// the data tables; the registration has to stand at global scope, ahead of the methods that use
// it.
Q_DECLARE_METATYPE(LunarDate)

namespace {
// ICU's Chinese calendar (used here only as a reference; the program does
// not link it) for the day `d` in China.
class IcuChinese {
public:
    // The -1 tells ICU that the zone name ends at its zero. m_status has to start as U_ZERO_ERROR,
    // since ICU functions do nothing when handed a status that already holds a failure.
    IcuChinese()
    {
        static const UChar utc[] = {u'U', u'T', u'C', 0};
        m_cal = ucal_open(utc, -1, "zh_CN@calendar=chinese", UCAL_DEFAULT, &m_status);
    }
    ~IcuChinese() { ucal_close(m_cal); }
    // An error sticks: at() passes the same status to each call and nothing resets it, so one
    // check after many calls covers them all.
    bool ok() const { return U_SUCCESS(m_status); }
    LunarDate at(const QDate& d)
    {
        // Both calendars in UTC: the day's fields are the day's own.
        ucal_setMillis(m_cal, double(d.startOfDay(Qt::UTC).toMSecsSinceEpoch()), &m_status);
        LunarDate l;
        // An extended year of 4637, for example, becomes 2000.
        l.year = ucal_get(m_cal, UCAL_EXTENDED_YEAR, &m_status) - 2637;  // its cycle count to the Gregorian year
        // ICU counts months from 0.
        l.month = ucal_get(m_cal, UCAL_MONTH, &m_status) + 1;
        l.day = ucal_get(m_cal, UCAL_DATE, &m_status);
        // A leap month carries the same number as the month before it, so the flag alone tells the
        // two apart.
        l.leap = ucal_get(m_cal, UCAL_IS_LEAP_MONTH, &m_status) != 0;
        return l;
    }

private:
    UErrorCode m_status = U_ZERO_ERROR;
    UCalendar* m_cal = nullptr;
};

// Months whose first day ICU's astronomy puts on the other side of a
// midnight new moon than the published Chinese calendar, reviewed one by one.
struct Reviewed {
    // Both ends are inclusive.
    QDate from, to;
    const char* why;
};
// A month that starts a day apart has a different day number throughout, so a range covers the
// whole month and not just its first day. It opens on the earlier of the two starts: for 2018 that
// is 7 November, where ICU already has day 1 while the table's month begins on the 8th. The 1987
// range spans two months, because the leap month shifts the numbering.
const Reviewed kReviewed[] = {
    {QDate(1954, 2, 3), QDate(1954, 3, 4), "lunar 1954 begins 1954-02-03; ICU a day later"},
    {QDate(1955, 2, 22), QDate(1955, 3, 23), "month 2 of 1955 begins 1955-02-22; ICU a day later"},
    {QDate(1987, 7, 26), QDate(1987, 9, 22), "1987 repeats month 6 (from 1987-07-26); ICU month 7"},
    {QDate(1999, 1, 17), QDate(1999, 2, 15), "month 12 of 1998 begins 1999-01-17; ICU a day later"},
    {QDate(2012, 8, 17), QDate(2012, 9, 15), "month 7 of 2012 begins 2012-08-17; ICU a day later"},
    {QDate(2018, 11, 7), QDate(2018, 12, 6), "month 10 of 2018 begins 2018-11-08; ICU a day earlier"},
    {QDate(2027, 2, 6), QDate(2027, 3, 7), "lunar 2027 begins 2027-02-06; ICU a day later"},
    {QDate(2030, 2, 2), QDate(2030, 3, 3), "lunar 2030 begins 2030-02-03; ICU a day earlier"},
    {QDate(2070, 3, 12), QDate(2070, 4, 10), "month 2 of 2070 begins 2070-03-12; ICU a day later"},
};

LunarDate lunar(int y, int m, int d, bool leap = false) { return {y, m, d, leap}; }

// ToOleDate leaves out the leap flag, so it is added here; otherwise month 4 and leap month 4 of
// 2020 would compare equal. Comparing text also makes a failed QCOMPARE print readable dates.
QByteArray text(const LunarDate& l)
{
    return (CNongli::ToOleDate(l) + (l.leap ? QStringLiteral(" leap") : QString())).toUtf8();
}
}

class TestNongli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void solarToLunar_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::addColumn<LunarDate>("expected");
        QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << lunar(1999, 11, 25);
        QTest::newRow("2008-02-07 new year") << QDate(2008, 2, 7) << lunar(2008, 1, 1);
        QTest::newRow("2020-05-23 leap month 4") << QDate(2020, 5, 23) << lunar(2020, 4, 1, true);
        // The leap month does not use up a number: leap month 4 is followed by month 5.
        QTest::newRow("2020-06-21 month after the leap") << QDate(2020, 6, 21) << lunar(2020, 5, 1);
        QTest::newRow("2021-02-11 end of the old table") << QDate(2021, 2, 11) << lunar(2020, 12, 30);
        QTest::newRow("1921-02-08 first day") << QDate(1921, 2, 8) << lunar(1921, 1, 1);
        QTest::newRow("2000-02-05 new year") << QDate(2000, 2, 5) << lunar(2000, 1, 1);
        QTest::newRow("2020-01-25 new year") << QDate(2020, 1, 25) << lunar(2020, 1, 1);
        QTest::newRow("1980-01-01") << QDate(1980, 1, 1) << lunar(1979, 11, 14);
        // Past the old table's end.
        QTest::newRow("2021-02-12 new year") << QDate(2021, 2, 12) << lunar(2021, 1, 1);
        QTest::newRow("2023-03-22 leap month 2") << QDate(2023, 3, 22) << lunar(2023, 2, 1, true);
        QTest::newRow("2033-12-22 leap month 11") << QDate(2033, 12, 22) << lunar(2033, 11, 1, true);
        // A lunar month 2 can have 30 days, so the result need not exist as a Gregorian date.
        QTest::newRow("1990-03-26 day 30 of month 2") << QDate(1990, 3, 26) << lunar(1990, 2, 30);
        QTest::newRow("1990-03-27 next month") << QDate(1990, 3, 27) << lunar(1990, 3, 1);
        // 2100 is no leap year: the old day count would be a day off here.
        QTest::newRow("2100-03-01") << QDate(2100, 3, 1) << lunar(2100, 1, 21);
        QTest::newRow("2101-01-28 last day of the table") << QDate(2101, 1, 28) << lunar(2100, 12, 29);
        // 29 February counts: the day before and after are two days apart.
        QTest::newRow("2000-02-28") << QDate(2000, 2, 28) << lunar(2000, 1, 24);
        QTest::newRow("2000-03-01") << QDate(2000, 3, 1) << lunar(2000, 1, 26);
    }
    // SolarToLunar returns 1 on success and fills the struct behind the pointer.
    void solarToLunar()
    {
        QFETCH(QDate, solar);
        QFETCH(LunarDate, expected);
        CNongli nongli;
        LunarDate got;
        QCOMPARE(nongli.SolarToLunar(solar, &got), 1);
        QCOMPARE(text(got), text(expected));
    }

    void outsideTheTableFails_data()
    {
        QTest::addColumn<QDate>("solar");
        QTest::newRow("1921-02-07") << QDate(1921, 2, 7);
        QTest::newRow("1900-01-01") << QDate(1900, 1, 1);
        // Together with 1921-02-07 this pins both edges: each is the day next to one that
        // solarToLunar_data expects to convert.
        QTest::newRow("2101-01-29, after the table") << QDate(2101, 1, 29);
        QTest::newRow("far future") << QDate(9999, 12, 31);
        QTest::newRow("invalid date") << QDate();
    }
    void outsideTheTableFails()
    {
        QFETCH(QDate, solar);
        CNongli nongli;
        // A recognisable value that no conversion yields, as year 7 lies outside the table. It
        // shows that a failed call leaves the caller's struct as it was.
        LunarDate untouched = lunar(7, 7, 7, true);
        QCOMPARE(nongli.SolarToLunar(solar, &untouched), 0);
        QCOMPARE(untouched, lunar(7, 7, 7, true));
        // The day itself is convertible, so the 0 here comes from the null pointer.
        QCOMPARE(nongli.SolarToLunar(QDate(2000, 1, 1), nullptr), 0);
    }

    void lunarDateAsTextAndDate_data()
    {
        QTest::addColumn<LunarDate>("lunar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a Gregorian date too") << lunar(1979, 11, 14) << "1979-11-14" << QDate(1979, 11, 14);
        QTest::newRow("day 30 of month 2") << lunar(1990, 2, 30) << "1990-02-30" << QDate();
        QTest::newRow("day 29 of month 2, common year") << lunar(2021, 2, 29) << "2021-02-29" << QDate();
        QTest::newRow("day 29 of month 2, leap year") << lunar(2020, 2, 29) << "2020-02-29" << QDate(2020, 2, 29);
        QTest::newRow("leap month") << lunar(2020, 4, 1, true) << "2020-04-01" << QDate(2020, 4, 1);
    }
    // Both functions take the lunar numbers as they stand and convert nothing. ToDate gives an
    // invalid QDate when the Gregorian calendar lacks such a day, while the text form still shows
    // it. Neither result keeps the leap flag.
    void lunarDateAsTextAndDate()
    {
        QFETCH(LunarDate, lunar);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(CNongli::ToOleDate(lunar), text);
        QCOMPARE(CNongli::ToDate(lunar), date);
    }

    void tableRows()
    {
        QCOMPARE(CNongli::yearEntry(1921), 0xA4Bu);
        QCOMPARE(CNongli::yearEntry(1922), 0x5164Bu);
        QCOMPARE(CNongli::yearEntry(2020), 0x40E95u);
        // Years just outside the table give 0 and not a neighbouring entry.
        QCOMPARE(CNongli::yearEntry(1920), 0u);
        QCOMPARE(CNongli::yearEntry(2101), 0u);
        CNongli nongli;
        QDate newYear(1921, 2, 8);
        for (int y = CNongli::kFirstYear; y <= CNongli::kLastYear; ++y) {
            const int days = CNongli::daysInYear(y);
            // An entry of 0xFFF or more marks a year with a leap month, thus thirteen months:
            // 0xA4B for 1921 is below it, 0x5164B for 1922 above.
            const bool thirteen = CNongli::yearEntry(y) >= 0xFFF;
            QVERIFY2(thirteen ? days >= 383 && days <= 385 : days >= 353 && days <= 355,
                     qPrintable(QStringLiteral("%1: %2 days").arg(y).arg(days)));
            // Each year ends the day before the next begins.
            LunarDate l;
            QCOMPARE(nongli.SolarToLunar(newYear, &l), 1);
            QCOMPARE(text(l), text(lunar(y, 1, 1)));
            // The lengths add up from 1921-02-08, so one wrong year moves each later new year and
            // fails the check on the next pass.
            newYear = newYear.addDays(days);
        }
        LunarDate after;
        // After the last year newYear has to be the first day past the table, 2101-01-29, where
        // conversion fails.
        QCOMPARE(nongli.SolarToLunar(newYear, &after), 0);
    }

    // Differences inside a reviewed range are counted; others are collected and fail the test
    // after the loop, so one run shows several of them.
    void everyDayAgreesWithIcu()
    {
        IcuChinese icu;
        QVERIFY(icu.ok());
        CNongli nongli;
        QStringList unreviewed;
        int reviewedDays = 0;
        for (QDate d(1929, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
            LunarDate ours;
            QCOMPARE(nongli.SolarToLunar(d, &ours), 1);
            const LunarDate theirs = icu.at(d);
            if (ours == theirs)
                continue;
            bool reviewed = false;
            for (const Reviewed& r : kReviewed)
                reviewed = reviewed || (d >= r.from && d <= r.to);
            // The list stops at 20 entries to keep the message short; a single one is enough to
            // fail the test.
            if (reviewed)
                ++reviewedDays;
            else if (unreviewed.size() < 20)
                unreviewed << d.toString(Qt::ISODate) + QStringLiteral(": ") + QString::fromUtf8(text(ours))
                                  + QStringLiteral(" / ICU ") + QString::fromUtf8(text(theirs));
        }
        // Checked before the differences, so that an ICU error during the loop is reported as such
        // and not as a list of wrong dates.
        QVERIFY(icu.ok());
        QVERIFY2(unreviewed.isEmpty(), qPrintable(unreviewed.join(QLatin1Char('\n'))));
        qInfo("%d days differ from ICU, all in reviewed months", reviewedDays);
    }
};

MIRL_TEST_GUILESS_MAIN(TestNongli)
#include "tst_nongli.moc"
