/*
 * Turns chosen days or a chosen month into the text bounds kept in theApp, and reads them back as
 * a query period or a caption. Both setters write the bounds together with year and month. A year
 * above 0 tells appCaption() to name the month, while 0 makes it show the two days.
 */
#include "controls/PeriodRange.h"

#include "app/MirlApp.h"

namespace period {

QString dayStart(const QDate& d) { return d.toString(dialect::kDateFormat) + QStringLiteral(" 00:00:00"); }
QString dayEnd(const QDate& d) { return d.toString(dialect::kDateFormat) + QStringLiteral(" 23:59:59"); }

void setAppRange(const QDate& from, const QDate& to)
{
    theApp.m_strKaishi = dayStart(from);
    theApp.m_strJieshu = dayEnd(to);
    theApp.m_nYear = 0;
    theApp.m_nMonth = 0;
}

void setAppMonth(int year, int month)
{
    const QDate first(year, month, 1);
    theApp.m_strKaishi = dayStart(first);
    // Stepping back one day from the next month's first gives the right month length: 2024-02 goes
    // by 2024-03-01 to 2024-02-29.
    theApp.m_strJieshu = dayEnd(first.addMonths(1).addDays(-1));
    theApp.m_nYear = year;
    theApp.m_nMonth = month;
}

void clearApp()
{
    theApp.m_strKaishi.clear();
    theApp.m_strJieshu.clear();
    theApp.m_nYear = 0;
    theApp.m_nMonth = 0;
}

bool appHasPeriod() { return !theApp.m_strKaishi.isEmpty() && !theApp.m_strJieshu.isEmpty(); }

dialect::Period appPeriod()
{
    // Only the ten date characters are parsed. Cleared bounds give invalid dates, so ask
    // appHasPeriod() first.
    const QDate from = QDate::fromString(theApp.m_strKaishi.left(10), dialect::kDateFormat);
    const QDate to = QDate::fromString(theApp.m_strJieshu.left(10), dialect::kDateFormat);
    return dialect::Period::days(from, to);
}

QString monthCaption(int year, int month)
{
    return QStringLiteral("查询时间段:%1年%2月").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

QString appCaption()
{
    if (theApp.m_nYear > 0)
        return monthCaption(theApp.m_nYear, theApp.m_nMonth);
    return QStringLiteral("查询时间段:%1至%2").arg(theApp.m_strKaishi.left(10), theApp.m_strJieshu.left(10));
}
}
