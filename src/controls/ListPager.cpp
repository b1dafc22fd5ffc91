#include "controls/ListPager.h"

#include "data/Dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QString joinConditions(const QStringList& parts)
{
    QStringList wrapped;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            wrapped.append(QLatin1Char('(') + p + QLatin1Char(')'));
    return wrapped.join(QStringLiteral(" AND "));
}
}

void ListPager::changed()
{
    m_filtered.reset();
    m_order.clear();
    m_statements.clear();
}

void ListPager::setQuery(const PagedQuery& q)
{
    m_query = q;
    m_search.clear();
    m_searchFields.clear();
    m_filter = ListFilter();
    m_keyBounds = ListFilter();
    m_spanBounds = ListFilter();
    m_periodTest.clear();
    m_walkBounds.clear();
    m_sort.clear();
    m_page = 0;
    m_lastPages = -1;
    changed();
}

void ListPager::setSpec(const ListSpec& spec)
{
    setQuery(spec.query);
    setPageSize(spec.pageSize);
    QList<QPair<QString, QString>> sums;
    for (const ListColumn& c : spec.columns)
        if (c.sum)
            sums.append({c.field, c.expr.isEmpty() ? c.field : c.expr});
    setSums(sums);
    setCountStatement(spec.countStatement);
}

void ListPager::setSearch(const QStringList& fields, const QString& typed)
{
    if (fields == m_searchFields && typed.trimmed() == m_search)
        return;
    m_lastPages = -1;
    m_searchFields = fields;
    m_search = typed.trimmed();
    changed();
}

void ListPager::setSort(const QString& expr, bool descending)
{
    m_sort = expr;
    m_sortDesc = descending;
    changed();
}

int ListPager::columnIndex(const QString& name) const { return m_columns.indexOf(name); }

QList<OrderTerm> ListPager::order() const
{
    if (!m_order.isEmpty())
        return m_order;
    QList<OrderTerm> terms;
    if (!m_sort.isEmpty())
        terms.append({m_sort, m_sortDesc});
    else
        terms = parseOrder(m_query.orderBy);
    if (!m_query.key.isEmpty() && (terms.isEmpty() || terms.last().expr != m_query.key)) {
        // The key makes the order total; a key already sorted on keeps its place.
        bool present = false;
        for (const OrderTerm& t : terms)
            present = present || t.expr == m_query.key;
        if (!present)
            terms.append({m_query.key, false});
    }
    m_order = terms;
    return terms;
}

const PagedQuery& ListPager::filtered() const
{
    if (m_filtered)
        return *m_filtered;
    PagedQuery q = m_query;
    QStringList parts{q.where, m_filter.where, m_keyBounds.where};
    q.binds += m_filter.binds;
    q.binds += m_keyBounds.binds;
    // The spans' bounds read stand for the widest ones the query binds.
    for (const auto& b : m_spanBounds.binds)
        q.binds.removeIf([&](const QPair<QString, QVariant>& e) { return e.first == b.first; });
    q.binds += m_spanBounds.binds;
    q.planForValues = q.planForValues || m_filter.planForValues || m_keyBounds.planForValues;
    if (!m_search.isEmpty() && !m_searchFields.isEmpty()) {
        int n = 0;
        q.search = textsearch::match(m_conn.engine(), m_searchFields, m_search, q.from, [&](const QVariant& v) {
            const QString name = QStringLiteral("lf_search%1").arg(n++);
            q.bind(name, v);
            return QLatin1Char(':') + name;
        });
    }
    q.where = joinConditions(parts);
    q.orderBy = orderText(order(), false);
    m_filtered = q;
    return *m_filtered;
}

Sql ListPager::statement(const QString& name, const std::function<Sql()>& make) const
{
    auto it = m_statements.find(name);
    if (it == m_statements.end()) {
        if (m_statements.size() > 64)  // jumps to many pages
            m_statements.clear();
        it = m_statements.insert(name, make());
    }
    return *it;
}

Sql ListPager::allRowsSql(const QString& onlyWhere, const QString& orderBy) const
{
    const PagedQuery q = filtered();
    QString text = QStringLiteral("SELECT ") + q.columns + QStringLiteral(" FROM ") + q.from;
    QStringList where;
    for (const QString& w : {q.filter(), onlyWhere})
        if (!w.trimmed().isEmpty())
            where << QStringLiteral("(") + w + QStringLiteral(")");
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    text += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? q.orderBy : orderBy);
    return q.statement(text);
}

CountRequest ListPager::makeCountRequest() const
{
    // Made once with the page's statements: every read asks for them.
    PagedQuery q = filtered();
    QStringList sums;
    if (!q.totals.isEmpty())
        sums << q.totals;
    q.totals.clear();
    CountRequest r;
    r.sql = statement(QStringLiteral("count"), [&] { return q.countSql(); });
    for (int i = 0; i < m_sums.size(); ++i) {
        sums.append(QStringLiteral("COALESCE(sum(%1),0) AS mirl_s%2").arg(m_sums[i].second).arg(i));
        r.sums.append(m_sums[i].first);
    }
    if (!sums.isEmpty() || m_countStatement) {
        r.totals = statement(QStringLiteral("totals"), [&] {
            q.totals = sums.join(QStringLiteral(", "));
            return m_countStatement ? m_countStatement(filtered()) : q.countSql();
        });
    }
    r.counted = m_countKnown;
    r.ticket = m_ticket;
    return r;
}

CountRequest ListPager::countRequest() const { return makeCountRequest(); }

ListCount ListPager::readCountPart(AdoConnBase& conn, const CountRequest& request)
{
    ListCount c;
    c.ticket = request.ticket;
    c.totalsRead = !request.totals;
    const CRecordset rs = conn.GetRecordSet(request.sql);
    if (!rs.IsOpen()) {
        c.error = conn.lastError();
        return c;
    }
    c.ok = c.counted = true;
    c.rows = rs.IsEOF() ? 0 : rs.toInt(QStringLiteral("record_count"));
    return c;
}

ListCount ListPager::readTotalsPart(AdoConnBase& conn, const CountRequest& request, bool count)
{
    ListCount c;
    c.ticket = request.ticket;
    c.totalsRead = true;
    if (!request.totals) {
        c.ok = true;
        return c;
    }
    const CRecordset rs = conn.GetRecordSet(*request.totals);
    if (!rs.IsOpen()) {
        c.error = conn.lastError();
        return c;
    }
    c.ok = true;
    if (!rs.IsEOF()) {
        for (int i = 0; i < request.sums.size(); ++i)
            c.totals.insert(request.sums[i], rs.value(QStringLiteral("mirl_s%1").arg(i)));
        for (const QString& col : rs.columns())
            if (!col.startsWith(QLatin1String("mirl_s")) && col != QLatin1String("record_count"))
                c.totals.insert(col, rs.value(col));
        if (count && rs.columns().contains(QLatin1String("record_count"))) {
            c.counted = true;
            c.rows = rs.toInt(QStringLiteral("record_count"));
        }
    }
    return c;
}

ListCount ListPager::readCount(AdoConnBase& conn, const CountRequest& request)
{
    ListCount c;
    if (!request.counted) {
        c = readCountPart(conn, request);
        if (!c.ok || c.totalsRead)
            return c;
    }
    ListCount t = readTotalsPart(conn, request);
    t.counted = c.counted;
    t.rows = c.rows;
    return t;
}

bool ListPager::setCount(const ListCount& count)
{
    if (!isCurrent(count))
        return false;
    if (!count.ok) {
        m_countFailed = !m_countKnown;
        m_lastError = count.error;
        return false;
    }
    if (count.counted) {
        m_count = count.rows;
        m_pages = PageInfo::of(m_count, m_pageSize).pages;
        m_lastPages = m_pages;
        m_countKnown = true;
    }
    if (count.totalsRead) {
        m_totals = count.totals;
        m_totalsKnown = true;
    }
    return true;
}

bool ListPager::countNow()
{
    CountRequest r = makeCountRequest();
    r.counted = false;
    const ListCount c = readCountPart(m_conn, r);
    if (!c.ok) {
        m_lastError = c.error;
        return false;
    }
    return setCount(c);
}

bool ListPager::totalsNow()
{
    const ListCount c = readTotalsPart(m_conn, makeCountRequest());
    if (!c.ok) {
        m_lastError = c.error;
        return false;
    }
    return setCount(c);
}

bool ListPager::hasNextPage() const
{
    return m_countKnown ? m_page < m_pages - 1 : m_rows.size() == m_pageSize;
}

void ListPager::readKeyBounds()
{
    const ListFilter keyBounds = m_keyBounds, spanBounds = m_spanBounds;
    const QString periodTest = m_periodTest, walkBounds = m_walkBounds;
    m_keyBounds = ListFilter();
    m_periodTest.clear();
    m_walkBounds.clear();
    QStringList where, walk;
    // The filter narrows by nothing but `own` (the filter's own period, in
    // the frame's parentheses; nothing for the query's period).
    const auto narrowsOnly = [this](const QString& own) {
        QString rest = m_filter.where;
        if (!own.isEmpty())
            rest.remove(own);
        for (const QChar c : rest)
            if (c != QLatin1Char('(') && c != QLatin1Char(')') && !c.isSpace())
                return false;
        return true;
    };
    for (const auto* keys : {&m_query.periodKeys, &m_filter.periodKeys})
        if (*keys)
            if (const std::optional<keybounds::Bounds> b = keybounds::read(m_conn, (*keys)->rows, (*keys)->period)) {
                where << b->condition(m_keyBounds, (*keys)->column, (*keys)->prefix);
                ListFilter same;  // the same values, bound already
                walk << b->condition(same, (*keys)->column, (*keys)->prefix, true);
                if (narrowsOnly(keys == &m_filter.periodKeys ? (*keys)->test : QString()))
                    m_periodTest = (*keys)->test;
            }
    m_keyBounds.where = where.join(QStringLiteral(" AND "));
    m_walkBounds = walk.join(QStringLiteral(" AND "));
    m_spanBounds = ListFilter();
    for (const keybounds::PeriodKeys& span : m_query.spanKeys) {
        for (const auto& [name, value] : keybounds::spanValues(span.prefix, keybounds::read(m_conn, span.rows, span.period)))
            m_spanBounds.bind(name, value);
    }
    // The statements made stand while the bounds do.
    if (m_keyBounds.where != keyBounds.where || m_keyBounds.binds != keyBounds.binds
        || m_keyBounds.planForValues != keyBounds.planForValues || m_spanBounds.binds != spanBounds.binds
        || m_periodTest != periodTest || m_walkBounds != walkBounds)
        changed();
}

bool ListPager::readPage(int page)
{
    page = std::max(page, 0);
    readKeyBounds();
    const quint64 ticket = m_ticket++;  // a count under way is of the set before
    // The last page, and a page that may be it since the last count, are
    // found from the end: how many rows the last page holds takes a count.
    const bool countFirst = page > 0 && (page == kLastPage || (m_lastPages > 0 && page >= m_lastPages - 1));
    if (countFirst) {
        if (!countNow())
            return false;
        page = std::clamp(page, 0, std::max(m_pages - 1, 0));
    }
    if (!fetchAt(page, countFirst)) {
        if (!countFirst)
            m_ticket = ticket;  // the page and count on screen stand
        return false;
    }
    if (!countFirst) {
        m_countKnown = false;
        m_countFailed = false;
        m_count = 0;
        m_pages = 0;
    }
    m_totalsKnown = false;
    m_totals.clear();
    if (m_rows.isEmpty() && page > 0 && !countFirst) {
        // Past the end of the list as it stands: its new last page.
        if (!countNow() || !fetchAt(std::max(m_pages - 1, 0), true))
            return false;
    }
    return true;
}

Sql ListPager::pageSql(const PagedQuery& q, bool reversed, int limit, qint64 offset) const
{
    PageShape shape;
    shape.order = order();
    shape.reversed = reversed;
    shape.limit = limit;
    shape.offset = offset;
    shape.keysFirst = true;
    shape.engine = m_conn.engine();
    if (offset == 0 && walksPeriod()) {
        // Bounded by its period's keys and narrowed by nothing else, the
        // first and the last page walk the key from a bound and stop after
        // a page. PostgreSQL takes the period and the key bounds for
        // independent, expects a fraction of the period's rows between the
        // bounds and reads the whole period through the time index to sort
        // out the page; the period as a test of each row (the same rows)
        // leaves it the key. A page between reads the rows before it either way.
        //
        // Neither the test (a CASE, which the planner takes as true for half
        // the rows whatever its values) nor the bounds (out of its sight)
        // give the planner a value to plan for, so the page is kept prepared
        // and after a few runs the server keeps one plan for every period:
        // planning the page's joins cost more than reading its rows.
        PagedQuery walked = q;
        walked.where.replace(m_periodTest,
                             QStringLiteral("(CASE WHEN ") + m_periodTest + QStringLiteral(" THEN TRUE ELSE FALSE END) IS TRUE"));
        if (plansPeriodOnce()) {
            walked.where.replace(QLatin1Char('(') + m_keyBounds.where + QLatin1Char(')'),
                                 QLatin1Char('(') + m_walkBounds + QLatin1Char(')'));
            walked.planForValues = false;
        }
        return walked.page(shape);
    }
    return q.page(shape);
}

bool ListPager::walksPeriod() const
{
    return !m_periodTest.isEmpty() && m_search.isEmpty() && m_sort.isEmpty() && m_conn.engine() == Engine::PostgreSQL;
}

bool ListPager::plansPeriodOnce() const
{
    // Only the bounds plan for their values: nothing in the query or filter asks it.
    return walksPeriod() && !m_query.planForValues && !m_filter.planForValues && !m_walkBounds.isEmpty();
}

bool ListPager::fetchAt(int page, bool counted)
{
    const qint64 offset = qint64(page) * m_pageSize;
    bool ok;
    if (counted && page > 0 && page == m_pages - 1) {
        // The last page: its rows from the end of the order, backwards.
        const int rowsOnLast = int(m_count - offset);
        ok = fetch(statement(QStringLiteral("last %1").arg(rowsOnLast),
                             [&] { return pageSql(filtered(), true, rowsOnLast, 0); }),
                   true);
    } else if (counted && page > 1 && m_count - offset - m_pageSize < offset) {
        // Nearer the end than the start: the fewer rows after it passed over.
        const qint64 after = m_count - offset - m_pageSize;
        ok = fetch(statement(QStringLiteral("from the end %1").arg(after),
                             [&] { return pageSql(filtered(), true, m_pageSize, after); }),
                   true);
    } else {
        ok = fetch(statement(QStringLiteral("offset %1").arg(page),
                             [&] { return pageSql(filtered(), false, m_pageSize, offset); }),
                   false);
    }
    if (ok)
        m_page = page;
    return ok;
}

bool ListPager::fetch(const Sql& sql, bool reversed)
{
    // The prepared statement is kept by the connection; a page is small and
    // is read whole, straight into the rows.
    RowSet read;
    if (!m_conn.ReadRows(sql, &read)) {
        m_lastError = m_conn.lastError();
        return false;
    }
    if (reversed)
        std::reverse(read.rows.begin(), read.rows.end());
    if (!read.columns.isEmpty() || m_columns.isEmpty())
        m_columns = read.columns;
    m_rows = std::move(read.rows);
    return true;
}

QString ListPager::statusText() const
{
    if (!m_countKnown)
        return QStringLiteral("总记录:%1,每页显示%2,当前第%3页").arg(m_countFailed ? kCountFailed : kCounting).arg(m_pageSize).arg(m_page + 1);
    return QStringLiteral("总记录:%1条,%2页,每页显示%3,当前第%4页").arg(m_count).arg(m_pages).arg(m_pageSize).arg(m_page + 1);
}
