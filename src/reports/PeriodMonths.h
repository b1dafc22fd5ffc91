#pragma once
// A period as whole calendar months, which a monthly summary answers, and
// at most two partial months, read from the detail rows by their time; a
// partial month in turn as whole days, which a daily summary answers, and
// at most two partial days (a bound that is not midnight).
#include "data/Dialect.h"

#include <QDate>
#include <QList>
#include <QString>

namespace periodmonths {

struct Detail {
    QString from, to;  // [from, to), within one month
    int month = 0;     // that month, yyyymm
};
struct Split {
    int firstMonth = 0, endMonth = 0;  // whole months yyyymm, [first, end); none when equal
    int startMonth = 0;                // the month the period begins in
    QString startOfMonth;              // that month's first moment
    QString from;                      // the period's first moment
    QList<Detail> detail;              // ranges read from the detail rows
    bool hasWholeMonths() const { return firstMonth != endMonth; }
};
struct DaySplit {
    int firstDay = 0, endDay = 0;  // whole days yyyymmdd, [first, end); none when equal
    QList<Detail> detail;          // partial days read from the detail rows
    bool hasWholeDays() const { return firstDay != endDay; }
};

int yyyymm(const QDate& d);
int yyyymmdd(const QDate& d);
Split split(const dialect::Period& period);
// A range within one month (a Detail of split()) as whole days and partial ones.
DaySplit days(const Detail& part);

}
