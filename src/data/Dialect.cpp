/*
 * Builds SQL fragments as text for the engine the caller passes, and brings stored times and typed
 * search words into the form those fragments compare. No statement runs here and no state is kept
 * between calls. Period ends are fixed-width texts, so their text order is also their time order.
 */
#include "data/Dialect.h"

#include <QRegularExpression>

namespace dialect {

QString nowExpr(Engine e)
{
    // PostgreSQL's value is the start of the transaction and stays the same throughout it;
    // SQLite's moves on between statements.
    return e == Engine::PostgreSQL ? QStringLiteral("LOCALTIMESTAMP(0)")
                                   : QStringLiteral("datetime('now','localtime')");
}

QString yearOf(Engine e, const QString& c)
{
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(c)
                                   : QStringLiteral("CAST(strftime('%Y',%1) AS INTEGER)").arg(c);
}

QString monthOf(Engine e, const QString& c)
{
    // strftime gives text such as "03"; the cast makes it the number 3.
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(c)
                                   : QStringLiteral("CAST(strftime('%m',%1) AS INTEGER)").arg(c);
}

QString dayOf(Engine e, const QString& c)
{
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(c)
                                   : QStringLiteral("CAST(strftime('%d',%1) AS INTEGER)").arg(c);
}

QString timeParam(Engine e, const QString& placeholder)
{
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(placeholder) : placeholder;
}

QString likeOp(Engine e) { return e == Engine::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }

QString joinedText(Engine e, const QString& expression, const QString& separator)
{
    // One arg call fills the three places together, so a "%1" inside the expression is left alone.
    return QStringLiteral("%1(%2, %3)")
        .arg(e == Engine::PostgreSQL ? QStringLiteral("string_agg") : QStringLiteral("group_concat"), expression, separator);
}

QString limitOffset(int limit, qint64 offset)
{
    return QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
}

QString timeText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(kTimeFormat);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(kDateFormat) + QStringLiteral(" 00:00:00");
    QString s = v.toString();
    // "2024-03-05T14:07:09.250" becomes "2024-03-05 14:07:09": the cut at 19 characters drops
    // fractions and any zone.
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    return s.left(19);
}

QString dateText(const QVariant& v) { return timeText(v).left(10); }

static QString escapeLike(const QString& t)
{
    QString out;
    out.reserve(t.size() + 8);
    for (const QChar c : t) {
        // The backslash is escaped too, being the escape character itself.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString containsPattern(const QString& typed)
{
    QString p = escapeLike(typed.trimmed());
    // After the escaping, or these wildcards would be escaped as well: " red  50% " becomes
    // "%red%50\%%". Blank input gives "%%", which matches every non-null text.
    p.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral("%"));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

QString prefixPattern(const QString& prefix) { return escapeLike(prefix) + QLatin1Char('%'); }

Period Period::days(const QDate& from, const QDate& to)
{
    // 28 to 29 February 2024 ends at "2024-03-01 00:00:00", so a sale at 23:59:59 on the last day
    // still counts.
    return {from.toString(kDateFormat) + QStringLiteral(" 00:00:00"),
            to.addDays(1).toString(kDateFormat) + QStringLiteral(" 00:00:00")};
}

Period Period::month(int year, int month)
{
    const QDate first(year, month, 1);
    return {first.toString(kDateFormat) + QStringLiteral(" 00:00:00"),
            first.addMonths(1).toString(kDateFormat) + QStringLiteral(" 00:00:00")};
}

Period Period::year(int y)
{
    return {QDate(y, 1, 1).toString(kDateFormat) + QStringLiteral(" 00:00:00"),
            QDate(y + 1, 1, 1).toString(kDateFormat) + QStringLiteral(" 00:00:00")};
}
}
