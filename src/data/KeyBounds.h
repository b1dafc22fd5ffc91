#pragma once
// The keys a period's rows lie between, for a list ordered by its key and
// narrowed to a period of its time column. Keys follow the time only
// roughly, so without them a page walks the key from the account's first
// row and tests every row's time; bounded, it starts where the period's
// first row is and stops after its last, on both engines. A list names its
// period's rows (PeriodKeys) and the pager reads their bounds each time it
// reads the list from its start.
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <optional>

namespace keybounds {

// The account's rows of `table` that a list reads: those whose columns
// `equal` hold the values given (the ledger's account code), any time.
struct Rows {
    QString table;  // "dian.spmingxi"
    QString key;    // "spmxid"
    QList<QPair<QString, QVariant>> equal;
    bool operator==(const Rows&) const = default;
};

struct Bounds {
    Rows rows;
    qint64 lo = 0, hi = 0;
    // A period not yet ended takes rows written after the bounds were read:
    // its upper bound is the rows' last key when a page is read, not `hi`.
    bool open = false;

    // "column >= :<prefix>_lo AND column <= …", bound on `target` (a
    // ListFilter or a PagedQuery), which then plans for the values. With
    // `outOfSight` the bounds are written where PostgreSQL's planner cannot
    // see them (dialect::outOfPlannerSight), so that a plan
    // made for one period serves every other (ListPager::pageSql).
    template <class Target>
    QString condition(Target& target, const QString& column, const QString& prefix, bool outOfSight = false) const
    {
        const auto hide = [outOfSight](const QString& p) { return outOfSight ? dialect::outOfPlannerSight(p) : p; };
        target.bind(prefix + QStringLiteral("_lo"), lo);
        target.planForValues = true;
        QString upper;
        if (open) {
            QString narrow;
            for (int i = 0; i < rows.equal.size(); ++i) {
                const QString name = QStringLiteral("%1_eq%2").arg(prefix).arg(i);
                narrow += QStringLiteral(" AND m.%1=:%2").arg(rows.equal[i].first, name);
                target.bind(name, rows.equal[i].second);
            }
            upper = QStringLiteral("(SELECT max(m.%1) FROM %2 m WHERE m.userid=:userid%3)").arg(rows.key, rows.table, narrow);
        } else {
            upper = hide(QStringLiteral(":%1_hi").arg(prefix));
            target.bind(prefix + QStringLiteral("_hi"), hi);
        }
        return QStringLiteral("%1 >= %2 AND %1 <= %3").arg(column, hide(QStringLiteral(":%1_lo").arg(prefix)), upper);
    }
};

// Reads the bounds of `period` now; none when the statement fails (the
// pages are still right without them). Rows of a whole table take the
// ended days' bounds from those kept (KeptDays.h); rows narrowed by
// `equal` are read from the period's rows.
std::optional<Bounds> read(AdoConnBase& conn, const Rows& rows, const dialect::Period& period);
// The bounds of `period` read from its rows, through the time index.
std::optional<Bounds> fromRows(AdoConnBase& conn, const Rows& rows, const dialect::Period& period);

// The period of a list's time column whose rows' keys bound its key column.
struct PeriodKeys {
    Rows rows;
    dialect::Period period;
    QString column;  // "a.spmxid"
    QString prefix;  // of the bounds' placeholders
    // The period's condition as the list's own filter states it
    // (Period::condition's text in `where`), when the list may test it row
    // by row once its bounds hold (ListPager::pageSql); empty: never.
    QString test{};
    bool operator==(const PeriodKeys&) const = default;
};

// The values of a span's placeholders, :<prefix>_lo and :<prefix>_hi: the
// bounds read, or the widest where none were (or the period has not ended),
// which leave the span's own time condition to find its rows.
QList<QPair<QString, QVariant>> spanValues(const QString& prefix, const std::optional<Bounds>& b);

}
