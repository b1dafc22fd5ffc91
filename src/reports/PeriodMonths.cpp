#include "reports/PeriodMonths.h"

#include <QDateTime>

namespace periodmonths {

int yyyymm(const QDate& d) { return d.year() * 100 + d.month(); }

Split split(const dialect::Period& period)
{
    const QDateTime from = QDateTime::fromString(period.from, dialect::kTimeFormat);
    const QDateTime to = QDateTime::fromString(period.toExclusive, dialect::kTimeFormat);
    const QDate fromMonth(from.date().year(), from.date().month(), 1);
    const QDateTime monthStart(fromMonth, QTime(0, 0));
    const QDateTime first = from == monthStart ? monthStart : QDateTime(fromMonth.addMonths(1), QTime(0, 0));
    const QDateTime end(QDate(to.date().year(), to.date().month(), 1), QTime(0, 0));
    const auto text = [](const QDateTime& t) { return t.toString(dialect::kTimeFormat); };
    Split s;
    s.startMonth = yyyymm(fromMonth);
    s.startOfMonth = text(monthStart);
    s.from = period.from;
    if (first >= end) {
        // No whole month: the days of the first month and of the next.
        const QDateTime next(fromMonth.addMonths(1), QTime(0, 0));
        if (to <= next) {
            s.detail << Detail{period.from, period.toExclusive, s.startMonth};
        } else {
            s.detail << Detail{period.from, text(next), s.startMonth};
            s.detail << Detail{text(next), period.toExclusive, yyyymm(next.date())};
        }
        return s;
    }
    s.firstMonth = yyyymm(first.date());
    s.endMonth = yyyymm(end.date());
    if (from < first)
        s.detail << Detail{period.from, text(first), s.startMonth};
    if (end < to)
        s.detail << Detail{text(end), period.toExclusive, yyyymm(end.date())};
    return s;
}

}
