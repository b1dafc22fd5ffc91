#include "data/Paging.h"
#include "data/Dialect.h"

#include <QRegularExpression>

namespace {
QString fullOrder(const PagedQuery& q)
{
    QString order = q.orderBy.trimmed();
    if (q.key.isEmpty())
        return order;
    const QStringList terms = order.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString last = terms.isEmpty() ? QString() : terms.last().trimmed().section(QLatin1Char(' '), 0, 0);
    if (last != q.key)
        order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + q.key;
    return order;
}

Sql withBinds(const QString& text, const PagedQuery& q)
{
    Sql s(text);
    for (const auto& b : q.binds)
        s.bind(b.first, b.second);
    return s;
}

bool namesOneOf(const QStringList& aliases, const QString& text)
{
    // A qualified name of a dropped table anywhere (a search over the partner's
    // name, a sum over a joined column) keeps the joins. A subquery alias that
    // happens to match costs only the shortcut.
    for (const QString& alias : aliases) {
        const QRegularExpression named(QStringLiteral("(?<![\\w.])") + QRegularExpression::escape(alias)
                                       + QStringLiteral("\\s*\\."),
                                       QRegularExpression::CaseInsensitiveOption);
        if (text.contains(named))
            return true;
    }
    return false;
}
}

Sql PagedQuery::pageSql(int pageIndex, int pageSize) const
{
    QString text = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    const QString order = fullOrder(*this);
    if (!order.isEmpty())
        text += QStringLiteral(" ORDER BY ") + order;
    text += dialect::limitOffset(pageSize, qint64(pageIndex) * pageSize);
    return withBinds(text, *this);
}

Sql PagedQuery::countSql() const
{
    QString text = QStringLiteral("SELECT count(*) AS record_count");
    if (!totals.isEmpty())
        text += QStringLiteral(", ") + totals;
    text += QStringLiteral(" FROM ") + countingFrom();
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return withBinds(text, *this);
}

QString PagedQuery::countingFrom() const
{
    if (countFrom.isEmpty() || namesOneOf(outerAliases, where) || namesOneOf(outerAliases, totals))
        return from;
    return countFrom;
}

QString PagedQuery::pageTableAlias() const
{
    // One table and its alias, so that "a.*" carries every column the page names.
    static const QRegularExpression oneTable(QStringLiteral("^[\\w.\"]+\\s+(?:AS\\s+)?(\\w+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = oneTable.match(countFrom.trimmed());
    const QString joins = from.mid(countFrom.size());
    if (!m.hasMatch() || !from.startsWith(countFrom) || joins.isEmpty() || !joins.front().isSpace()
        || namesOneOf(outerAliases, where) || namesOneOf(outerAliases, orderBy))
        return {};
    return m.captured(1);
}

PageInfo PageInfo::of(qint64 rows, int pageSize)
{
    PageInfo p;
    p.rows = rows;
    p.pageSize = pageSize > 0 ? pageSize : 100;
    p.pages = int((rows + p.pageSize - 1) / p.pageSize);
    return p;
}

CRecordset fetchPage(AdoConnBase& conn, const PagedQuery& q, int pageIndex, int pageSize)
{
    return conn.GetRecordSet(q.pageSql(pageIndex, pageSize));
}

CRecordset fetchTotals(AdoConnBase& conn, const PagedQuery& q) { return conn.GetRecordSet(q.countSql()); }
