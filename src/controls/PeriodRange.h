#pragma once
// The period chosen in the period dialog, as the application object keeps it
// (theApp.m_strKaishi "yyyy-MM-dd 00:00:00", m_strJieshu "yyyy-MM-dd 23:59:59",
// and m_nYear/m_nMonth when it was chosen as a year and month, else 0), and
// the half-open range that queries compare with:
//
//     const dialect::Period p = period::appPeriod();
//     sql += " AND a.shijian >= :from AND a.shijian < :to";  bind("from", p.from).bind("to", p.toExclusive);
#include "data/Dialect.h"

#include <QDate>
#include <QString>

namespace period {
QString dayStart(const QDate& d);  // "yyyy-MM-dd 00:00:00"
QString dayEnd(const QDate& d);    // "yyyy-MM-dd 23:59:59"

// Both bounds count whole days; a from date after the to date is kept as given.
void setAppRange(const QDate& from, const QDate& to);
void setAppMonth(int year, int month);
void clearApp();
bool appHasPeriod();
// The application's period as [from, to + 1 day).
dialect::Period appPeriod();
// "查询时间段:2024年05月" or "查询时间段:2024-05-01至2024-05-31".
QString appCaption();
// "查询时间段:2024年05月": the month with two digits, as the period dialog offers it.
QString monthCaption(int year, int month);
}
