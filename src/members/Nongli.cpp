#include "members/Nongli.h"

#include <array>

namespace {
// The lunar years 1921 to 2100 in the encoding of CNongli::yearEntry: the
// month lengths and leap months of the Chinese calendar as published for
// China (UTC+8). Two new moons fall so close to midnight that published
// tables differ by a day; this table starts month 9 of 2057 on 2057-09-29
// and month 7 of 2097 on 2097-08-07.
constexpr std::array<quint32, CNongli::kLastYear - CNongli::kFirstYear + 1> kYears{{
    0xA4B, 0x5164B, 0x6A5, 0x6D4, 0x415B5, 0x2B6, 0x957, 0x2092F, 0x497, 0x60C96,  // 1921-1930
    0xD4A, 0xEA5, 0x50DA9, 0x5AD, 0x2B6, 0x3126E, 0x92E, 0x7192D, 0xC95, 0xD4A,  // 1931-1940
    0x61B4A, 0xB55, 0x56A, 0x4155B, 0x25D, 0x92D, 0x2192B, 0xA95, 0x71695, 0x6CA,  // 1941-1950
    0xB55, 0x50AB5, 0x4DA, 0xA5B, 0x30A57, 0x52B, 0x8152A, 0xE95, 0x6AA, 0x615AA,  // 1951-1960
    0xAB5, 0x4B6, 0x414AE, 0xA57, 0x526, 0x31D26, 0xD95, 0x70B55, 0x56A, 0x96D,  // 1961-1970
    0x5095D, 0x4AD, 0xA4D, 0x41A4D, 0xD25, 0x81AA5, 0xB54, 0xB6A, 0x612DA, 0x95B,  // 1971-1980
    0x49B, 0x41497, 0xA4B, 0xA164B, 0x6A5, 0x6D4, 0x615B4, 0xAB6, 0x957, 0x5092F,  // 1981-1990
    0x497, 0x64B, 0x30D4A, 0xEA5, 0x80D65, 0x5AC, 0xAB6, 0x5126D, 0x92E, 0xC96,  // 1991-2000
    0x41A95, 0xD4A, 0xDA5, 0x20B55, 0x56A, 0x7155B, 0x25D, 0x92D, 0x5192B, 0xA95,  // 2001-2010
    0xB4A, 0x416AA, 0xAD5, 0x90AB5, 0x4BA, 0xA5B, 0x60A57, 0x52B, 0xA93, 0x40E95,  // 2011-2020
    0x6AA, 0xAD5, 0x209B5, 0x4B6, 0x614AE, 0xA4E, 0xD26, 0x51D26, 0xD53, 0x5AA,  // 2021-2030
    0x30D6A, 0x96D, 0xB095D, 0x4AD, 0xA4D, 0x61A4B, 0xD25, 0xD52, 0x51B54, 0xB5A,  // 2031-2040
    0x56D, 0x2095B, 0x49B, 0x71497, 0xA4B, 0xAA5, 0x516A5, 0x6D2, 0xADA, 0x30AB6,  // 2041-2050
    0x937, 0x8092F, 0x497, 0x64B, 0x60D4A, 0xEA5, 0x6B2, 0x4156C, 0xAAE, 0x92E,  // 2051-2060
    0x3192E, 0xC96, 0x71A95, 0xD4A, 0xDA5, 0x50B55, 0x56A, 0xA6D, 0x40A5D, 0x52D,  // 2061-2070
    0x8152B, 0xA95, 0xB4A, 0x616AA, 0xAD5, 0x55A, 0x414BA, 0xA5B, 0x52B, 0x31527,  // 2071-2080
    0x693, 0x70E53, 0x6AA, 0xAD5, 0x509B5, 0x4B6, 0xA57, 0x40A4E, 0xD16, 0x81D26,  // 2081-2090
    0xD52, 0xDAA, 0x60D6A, 0x56D, 0x4AE, 0x4149D, 0xA2D, 0xD15, 0x21B25, 0xD52,  // 2091-2100
}};

struct Month {
    int number = 0;
    bool leap = false;
    int days = 0;
};

// The months of one table entry in calendar order; returns their count.
int monthsOf(quint32 entry, std::array<Month, 13>& months)
{
    const bool thirteen = entry >= 0xFFF;
    const int k = thirteen ? 12 : 11;
    const int leapAfter = thirteen ? int(entry >> 16) : 0;
    int count = 0;
    for (int n = k; n >= 0; --n) {
        const int position = k - n + 1;
        Month m{position, false, 29 + int((entry >> n) & 1)};
        if (thirteen && position == leapAfter + 1)
            m = {leapAfter, true, m.days};
        else if (thirteen && position > leapAfter + 1)
            m.number = position - 1;
        months[count++] = m;
    }
    return count;
}

int daysOf(quint32 entry)
{
    std::array<Month, 13> months;
    const int n = monthsOf(entry, months);
    int days = 0;
    for (int i = 0; i < n; ++i)
        days += months[i].days;
    return days;
}

// Lunar new year's day 1921.
qint64 firstDay() { return QDate(1921, 2, 8).toJulianDay(); }
}

int CNongli::SolarToLunar(const QDate& solar, LunarDate* lunar) const
{
    if (!lunar || !solar.isValid())
        return 0;
    // Days counted from the eve of lunar new year 1921 by Julian day
    // numbers, which know every Gregorian leap year (2100 is none).
    qint64 c = solar.toJulianDay() - firstDay() + 1;
    if (c < 1)
        return 0;
    for (int i = 0; i < int(kYears.size()); ++i) {
        const int yearDays = daysOf(kYears[i]);
        if (c > yearDays) {
            c -= yearDays;
            continue;
        }
        std::array<Month, 13> months;
        const int n = monthsOf(kYears[i], months);
        for (int j = 0; j < n; ++j) {
            if (c <= months[j].days) {
                *lunar = {kFirstYear + i, months[j].number, int(c), months[j].leap};
                return 1;
            }
            c -= months[j].days;
        }
    }
    return 0;  // after the last day of the table
}

QString CNongli::ToOleDate(const LunarDate& l)
{
    return QStringLiteral("%1-%2-%3")
        .arg(l.year, 4, 10, QLatin1Char('0'))
        .arg(l.month, 2, 10, QLatin1Char('0'))
        .arg(l.day, 2, 10, QLatin1Char('0'));
}

QDate CNongli::ToDate(const LunarDate& l)
{
    const QDate d(l.year, l.month, l.day);
    return d.isValid() ? d : QDate();
}

quint32 CNongli::yearEntry(int lunarYear)
{
    if (lunarYear < kFirstYear || lunarYear > kLastYear)
        return 0;
    return kYears[lunarYear - kFirstYear];
}

int CNongli::daysInYear(int lunarYear)
{
    const quint32 e = yearEntry(lunarYear);
    return e == 0 ? 0 : daysOf(e);
}
