#pragma once
// What differs between SQLite and PostgreSQL, in one place. Everything else
// is one SQL text for both engines.
#include "data/ConnectionSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dialect {

// Current server time as "yyyy-MM-dd HH:mm:ss" text-compatible value.
QString nowExpr(Engine e);
// Integer year / month / day of the month of a date-time column.
QString yearOf(Engine e, const QString& column);
QString monthOf(Engine e, const QString& column);
QString dayOf(Engine e, const QString& column);
// A bound "yyyy-MM-dd HH:mm:ss" text where a statement computes the value
// (INSERT … SELECT): PostgreSQL must be told it is a time; SQLite keeps the text.
QString timeParam(Engine e, const QString& placeholder);
// Case-insensitive LIKE as the original server collation compared.
QString likeOp(Engine e);
// The texts of `expression` over the rows, joined by `separator` (an SQL
// expression) into one text: string_agg on PostgreSQL, group_concat on SQLite.
QString joinedText(Engine e, const QString& expression, const QString& separator);
// "LIMIT n OFFSET m" is the same text on both engines.
QString limitOffset(int limit, qint64 offset);
// An integer parameter written so that PostgreSQL's planner does not see
// its value (":p + (SELECT CAST(0 AS BIGINT))"): a kept statement's plan
// then serves every value. The same value on SQLite.
inline QString outOfPlannerSight(const QString& placeholder) { return placeholder + QStringLiteral(" + (SELECT CAST(0 AS BIGINT))"); }

// The canonical text form of a stored time.
inline const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
QString timeText(const QVariant& v);  // a time column's value as "yyyy-MM-dd HH:mm:ss"
QString dateText(const QVariant& v);  // "yyyy-MM-dd"

// "Contains" search pattern: %, _ and \ typed by the user are escaped, blanks
// stand for "anything between", and the text is wrapped in %...%. Use with
// "<column> <likeOp> :p ESCAPE '\'".
QString containsPattern(const QString& typed);
// Prefix pattern (category subtrees): the path itself escaped, then "%".
QString prefixPattern(const QString& prefix);
inline const QString kEscape = QStringLiteral(" ESCAPE '\\'");

// A period of whole days as a half-open range on the time column:
// column >= from 00:00:00 and column < (to + 1 day) 00:00:00.
struct Period {
    QString from;  // "yyyy-MM-dd 00:00:00"
    QString toExclusive;  // the day after "to", at 00:00:00
    static Period days(const QDate& from, const QDate& to);
    static Period month(int year, int month);
    static Period year(int year);
    bool operator==(const Period&) const = default;

    // "column >= :<prefix>_from AND column < :<prefix>_to", its two ends bound
    // on `target`: a Sql, a PagedQuery or a ListFilter.
    template <class Target>
    QString condition(Target& target, const QString& column, const QString& prefix) const
    {
        target.bind(prefix + QStringLiteral("_from"), from);
        target.bind(prefix + QStringLiteral("_to"), toExclusive);
        return QStringLiteral("%1 >= :%2_from AND %1 < :%2_to").arg(column, prefix);
    }
};
}
