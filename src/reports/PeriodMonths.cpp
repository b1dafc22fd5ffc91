/*
 * Splits a period into whole calendar months and the partial ranges at its ends, and such a range
 * in turn into whole days and partial ones. Both split() and days() parse the bound texts, pass
 * them to cut() with the functions for their unit, and write the parts back as text in the same
 * time format. Whole units come out as number keys with an exclusive end, the rest as Detail
 * ranges.
 */
#include "reports/PeriodMonths.h"

#include <QDateTime>

namespace periodmonths {

namespace {
QDateTime timeOf(const QString& text) { return QDateTime::fromString(text, dialect::kTimeFormat); }
QString text(const QDateTime& t) { return t.toString(dialect::kTimeFormat); }

QDateTime monthStart(const QDateTime& t) { return QDateTime(QDate(t.date().year(), t.date().month(), 1), QTime(0, 0)); }
QDateTime nextMonth(const QDateTime& start) { return QDateTime(start.date().addMonths(1), QTime(0, 0)); }
QDateTime dayStart(const QDateTime& t) { return QDateTime(t.date(), QTime(0, 0)); }
QDateTime nextDay(const QDateTime& start) { return QDateTime(start.date().addDays(1), QTime(0, 0)); }

// [from, to) cut at the starts of units (months or days): the whole units
// [first, end) and the parts before and after them, each within one unit.
struct Cut {
    QDateTime first, end;  // equal when no unit is whole
    QList<std::pair<QDateTime, QDateTime>> parts;
};
Cut cut(const QDateTime& from, const QDateTime& to, QDateTime (*unitStart)(const QDateTime&),
        QDateTime (*nextUnit)(const QDateTime&))
{
    const QDateTime start = unitStart(from);
    Cut c;
    // A bound on a unit's start leaves no part on its side. By months, 15 January to 10 April
    // gives first 1 February and end 1 April, with the parts 15 January to 1 February and 1 April
    // to 10 April.
    c.first = from == start ? start : nextUnit(start);
    c.end = unitStart(to);
    // 15 January to 10 February puts both on 1 February; 15 to 20 January puts end before first.
    if (c.first >= c.end) {
        // No whole unit: the rest of the first unit and the start of the next.
        c.first = c.end = start;
        const QDateTime next = nextUnit(start);
        if (to <= next) {
            c.parts.append({from, to});
        } else {
            c.parts.append({from, next});
            c.parts.append({next, to});
        }
        return c;
    }
    if (from < c.first)
        c.parts.append({from, c.first});
    if (c.end < to)
        c.parts.append({c.end, to});
    return c;
}

QList<Detail> details(const Cut& c)
{
    QList<Detail> d;
    for (const auto& [from, to] : c.parts)
        d << Detail{text(from), text(to), yyyymm(from.date())};
    return d;
}
}

int yyyymm(const QDate& d) { return d.year() * 100 + d.month(); }
int yyyymmdd(const QDate& d) { return yyyymm(d) * 100 + d.day(); }

Split split(const dialect::Period& period)
{
    const QDateTime from = timeOf(period.from);
    const Cut c = cut(from, timeOf(period.toExclusive), monthStart, nextMonth);
    Split s;
    s.startMonth = yyyymm(from.date());
    s.startOfMonth = text(monthStart(from));
    s.from = period.from;
    if (c.first != c.end) {
        s.firstMonth = yyyymm(c.first.date());
        s.endMonth = yyyymm(c.end.date());
    }
    s.detail = details(c);
    return s;
}

DaySplit days(const Detail& part)
{
    const Cut c = cut(timeOf(part.from), timeOf(part.to), dayStart, nextDay);
    DaySplit d;
    // Both keys stay 0 when no day is whole, which hasWholeDays() reads as none.
    if (c.first != c.end) {
        d.firstDay = yyyymmdd(c.first.date());
        d.endDay = yyyymmdd(c.end.date());
    }
    d.detail = details(c);
    return d;
}

}
