#pragma once
// The Chinese lunar calendar for members' birthdays: a solar (Gregorian) date
// turned into the lunar year, month and day, from a table of the lunar years
// 1921 to 2100.
//
// A lunar date is not a Gregorian date: lunar 1990-02-30 exists while
// 1990-02-30 does not. Birthdays therefore travel as "%Y-%m-%d" text, and a
// QDate of the same numbers only where the Gregorian calendar has that day.
#include <QDate>
#include <QString>
#include <QtGlobal>

struct LunarDate {
    int year = 0;
    int month = 0;  // 1..12; a leap month carries the number of the month it follows
    int day = 0;    // 1..30
    bool leap = false;

    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

class CNongli {
public:
    static constexpr int kFirstYear = 1921;
    static constexpr int kLastYear = 2100;

    // 1 when `solar` lies in the table (1921-02-08, lunar new year 1921, up
    // to the last day of lunar 2100), and then *lunar is written; 0 for a
    // null result, an invalid date or one outside the table (nothing written).
    int SolarToLunar(const QDate& solar, LunarDate* lunar) const;

    // The lunar date as "%Y-%m-%d" text, as `hy.chusheng` keeps it.
    static QString ToOleDate(const LunarDate& lunar);
    // The Gregorian date of the same numbers; a null QDate when the
    // Gregorian calendar has no such day (lunar day 30 of month 2).
    static QDate ToDate(const LunarDate& lunar);

    // One year of the table in its encoding: below 0xFFF a year of 12 months,
    // bit 11 month 1 down to bit 0 month 12, a set bit 30 days, a clear one
    // 29; from 0xFFF on a year of 13 months, bits 12 to 0 in calendar order,
    // and bits 16 up the month the leap month follows. 0 outside the table.
    static quint32 yearEntry(int lunarYear);
    // Days of a lunar year of the table (0 outside it).
    static int daysInYear(int lunarYear);
};
