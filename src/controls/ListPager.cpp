#include "controls/ListPager.h"

#include "data/Database.h"
#include "data/Dialect.h"

#include <QRegularExpression>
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
    m_orderAt.reset();
    m_catalogs.reset();
    m_statements.clear();
    // The page on screen is of other statements: no turn from its edge.
    m_mark.reset();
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
    m_firstKey.clear();
    m_lastKey.clear();
    changed();
}

void ListPager::setSpec(const ListSpec& spec)
{
    setQuery(spec.query);
    setPageSize(spec.pageSize);
    setNotNull(spec.notNullOrder);
    QList<QPair<QString, QString>> sums;
    for (const ListColumn& c : spec.columns)
        if (c.sum)
            sums.append({c.field, c.expr.isEmpty() ? c.field : c.expr});
    setSums(sums);
    setCountStatement(spec.countStatement, spec.countOnlyStatement);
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

const QStringList& ListPager::catalogsRead() const
{
    if (!m_catalogs) {
        // Every table the page, its count and its totals name, in whatever
        // part of the statements.
        const PagedQuery& q = filtered();
        const CountRequest count = makeCountRequest();
        const QString texts = q.columns + q.from + q.where + q.pageFrom + q.countFrom + q.countFromJoined + q.pickFrom
                              + q.search.condition + q.search.keysFrom + count.sql.text()
                              + (count.totals ? count.totals->text() : QString());
        static const QRegularExpression named(QStringLiteral("(?<![\\w.])(%1)\\.").arg(Database::catalogs().join(QLatin1Char('|'))));
        QStringList found;
        for (auto it = named.globalMatch(texts); it.hasNext();) {
            const QString c = it.next().captured(1);
            if (!found.contains(c))
                found << c;
        }
        m_catalogs = found;
    }
    return *m_catalogs;
}

const QList<int>& ListPager::orderAt() const
{
    if (!m_orderAt)
        m_orderAt = orderColumns(m_query.columns, order());
    return *m_orderAt;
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
    // The list's own statement, unless it serves no such filter.
    const auto own = [this](const std::function<Sql(const PagedQuery&)>& make) {
        return make ? make(filtered()) : Sql();
    };
    CountRequest r;
    r.sql = statement(QStringLiteral("count"), [&] {
        const Sql s = own(m_countOnlyStatement);
        return s.text().isEmpty() ? q.countSql(m_conn.engine()) : s;
    });
    for (int i = 0; i < m_sums.size(); ++i) {
        sums.append(QStringLiteral("COALESCE(sum(%1),0) AS mirl_s%2").arg(m_sums[i].second).arg(i));
        r.sums.append(m_sums[i].first);
    }
    if (!sums.isEmpty() || m_countStatement) {
        r.totals = statement(QStringLiteral("totals"), [&] {
            const Sql s = own(m_countStatement);
            if (!s.text().isEmpty())
                return s;
            q.totals = sums.join(QStringLiteral(", "));
            return q.countSql(m_conn.engine());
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
    // Taken before anything is read: the page read after it holds at least
    // what the mark stands for, so an equal mark later proves the page and
    // its count still stand.
    // Where nothing the list reads was written since the page on screen was
    // read, the new mark stands for that page as well as the old one did.
    const bool neighbour = page == m_page + 1 || page == m_page - 1;
    bool unchanged = false;
    const std::optional<QByteArray> mark = m_conn.changeMark(catalogsRead(), neighbour ? m_mark : std::nullopt, &unchanged);
    m_keptCount = false;
    if (mark && unchanged && turnFromEdge(page)) {
        m_mark = mark;
        m_keptCount = true;
        return true;
    }
    if (!readAt(page))
        return false;
    m_mark = mark;
    return true;
}

bool ListPager::readAt(int page)
{
    readKeyBounds();
    const quint64 ticket = m_ticket++;  // a count under way is of the set before
    // The last page, and a page that may be it since the last count, are
    // found from the end: how many rows the last page holds takes a count.
    const bool countFirst = page > 0 && (page == kLastPage || (m_lastPages > 0 && page >= m_lastPages - 1));
    if (m_countStart) {
        // Read beside the page, on other connections, from before its
        // statement: what is left to read once the page is shown takes
        // the longer of the two, not both in turn.
        CountRequest r = makeCountRequest();
        r.counted = countFirst;
        if (!countFirst || r.totals)
            m_countStart(r);
    }
    if (countFirst) {
        if (!countNow()) {
            m_ticket = ticket;  // the page and count on screen stand
            return false;
        }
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
        // Past the end of the list as it stands: its new last page, of a
        // count read now (a count started beside the page is left stale).
        ++m_ticket;
        if (!countNow() || !fetchAt(std::max(m_pages - 1, 0), true))
            return false;
    }
    return true;
}

bool ListPager::walksOwnRows(qint64 offset) const
{
    // Setting apart the rows the list leaves out (ownRowsApart) reads every
    // own row once, about what passing over a share of them by their keys
    // costs, testing each; past that share of the list the walk is cheaper.
    // The list's size is that of its last count. Only the list as it stands
    // leaves out few rows: a search or a condition of the screen's may leave
    // out most. The shares, where either way costs about the same (measured
    // beside each other at 100,000 and 1,000,000 products, 库存状况):
    // - SQLite: in key order a third of the list (a row passed over costs a
    //   lookup in each table, the walk as much as a quarter of them at
    //   100,000 and half at 1,000,000); in another order a thirty-second
    //   (the products' rows read out of their order, 2-3 % at either size);
    // - PostgreSQL: never in key order (the keys passed over by a merge cost
    //   a third of the hashes at the middle page); in another order a sixth
    //   up to 300,000 products, a thirty-second beyond (once the products no
    //   longer stay in the server's memory a row passed over costs 20 µs
    //   against 3: 2.5 % at 1,000,000).
    // Own rows each looked up in the list's join (where no needs decide
    // them) cost more than a key-order walk of the rows that decide the
    // list at any page.
    if (m_query.ownRows.isEmpty() || offset <= m_pageSize || m_lastPages <= 0 || !m_search.isEmpty() || !m_filter.isEmpty())
        return false;
    const bool keyOrder = order().first().expr == m_query.key;
    if (keyOrder && !filtered().ownNeedsDecide())
        return false;
    const qint64 rows = listRows();
    if (m_conn.engine() == Engine::SQLite)
        return offset * (keyOrder ? 3 : 32) > rows;
    return !keyOrder && offset * (rows <= 300000 ? 6 : 32) > rows;
}

qint64 ListPager::listRows() const { return qint64(std::max(m_lastPages, 0)) * m_pageSize; }

Sql ListPager::pageSql(const PagedQuery& q, bool reversed, int limit, qint64 offset, const QString& seek, bool offsetBound,
                       bool ownRows) const
{
    PageShape shape;
    shape.order = order();
    shape.reversed = reversed;
    shape.limit = limit;
    shape.offset = offset;
    shape.keysFirst = true;
    shape.orderValues = true;
    shape.seek = seek;
    shape.offsetBound = offsetBound;
    shape.walksOwnRows = ownRows;
    shape.apart = ownRowsApart(m_conn.engine(), listRows());
    shape.engine = m_conn.engine();
    if (offset == 0 && walksPeriod()) {
        // Bounded by its period's keys and narrowed by nothing else, the
        // first and the last page, and a turn from a page's edge, walk the
        // key from a bound or the edge and stop after a page. PostgreSQL takes the period and the key bounds for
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
        // The last page: its rows from the end of the order, backwards; a
        // page's worth, of which the rows past the last full page are kept.
        ok = fetch(placed(true, 0), true, nullptr, int(m_count - offset));
    } else if (counted && page > 1 && m_count - offset - m_pageSize < offset) {
        // Nearer the end than the start: the fewer rows after it passed over.
        ok = fetch(placed(true, m_count - offset - m_pageSize), true);
    } else {
        ok = fetch(placed(false, offset), false);
    }
    if (ok)
        m_page = page;
    return ok;
}

Sql ListPager::placed(bool reversed, qint64 offset) const
{
    // One statement a way of finding a page, the place bound: the first
    // page of a period walked from its bound, a page among the first two
    // read as it stands, a page past them by its keys first; forwards or
    // from the end.
    const bool walked = offset == 0 && walksPeriod();
    const bool ownRows = walksOwnRows(offset);
    QString way = QLatin1String(reversed ? "from the end" : "from the start")
                  + QLatin1String(walked ? ", walked" : ownRows ? ", own rows walked" : offset > m_pageSize ? ", keys first" : "");
    if (ownRows)  // set apart one way or another as the list grows
        way += QString::number(int(ownRowsApart(m_conn.engine(), listRows())));
    Sql s = statement(way, [&] { return pageSql(filtered(), reversed, m_pageSize, offset, QString(), true, ownRows); });
    s.bind(QStringLiteral("lf_offset"), offset);
    return s;
}

bool ListPager::turnFromEdge(int page)
{
    const bool forward = page > m_page;
    if (forward && (m_rows.size() < m_pageSize || (m_countKnown && page >= m_pages)))
        return true;  // the page on screen is the last: it stays, as the set does
    const QVector<QVariant>& edge = forward ? m_lastKey : m_firstKey;
    if (edge.size() != order().size())
        return false;
    // The NULLs of a first term that may hold them follow all its values in
    // this direction: the rows with a value are read on their own, a range
    // of the order's index, and the NULL rows after them only when those end
    // within the page. Both in one condition, no index serves it, and a turn
    // deep in the list reads every row before its page (a second and a half
    // at half a million products by name on PostgreSQL).
    const QList<OrderTerm> terms = order();
    const bool apart = !edge.first().isNull() && nullsFollow(terms.first(), forward);
    QString name = forward ? QStringLiteral("next ") : QStringLiteral("previous ");
    for (const QVariant& v : edge)
        name += v.isNull() ? QLatin1Char('0') : QLatin1Char('1');
    Sql s = statement(name, [&] { return pageSql(filtered(), !forward, m_pageSize, 0, seekCondition(edge, forward, apart)); });
    for (int i = 0; i < edge.size(); ++i)
        if (!edge[i].isNull())
            s.bind(QStringLiteral("lf_k%1").arg(i), edge[i]);
    std::optional<Sql> nulls;
    if (apart)
        nulls = statement(forward ? QStringLiteral("nulls after") : QStringLiteral("nulls before"), [&] {
            return pageSql(filtered(), !forward, m_pageSize, 0, terms.first().expr + QStringLiteral(" IS NULL"));
        });
    const auto rows = m_rows;
    const auto firstKey = m_firstKey, lastKey = m_lastKey;
    const QStringList columns = m_columns;
    if (!fetch(s, !forward, nulls ? &*nulls : nullptr))
        return false;
    // What the set as it stood holds next to the page: a whole page before
    // it; after it, once counted, the rows of page `page`, else up to a
    // page, none where the page on screen was the last (which then stays).
    const qint64 expected = m_countKnown ? std::min<qint64>(m_pageSize, m_count - qint64(page) * m_pageSize) : -1;
    const bool last = forward && m_rows.isEmpty() && expected < 0;
    const bool whole = forward ? expected < 0 || m_rows.size() == expected : m_rows.size() == m_pageSize;
    if (last || !whole) {
        m_rows = rows;
        m_firstKey = firstKey;
        m_lastKey = lastKey;
        m_columns = columns;
        return last;
    }
    m_page = page;
    return true;
}

bool ListPager::nullsFollow(const OrderTerm& t, bool forward) const
{
    // NULL sorts first on SQLite and last on PostgreSQL, in ascending order.
    const bool nullsLargest = m_conn.engine() == Engine::PostgreSQL;
    const bool desc = t.descending != !forward;  // direction of travel
    // A column without NULLs behaves as if NULLs sorted first.
    return desc != nullsLargest && t.expr != m_query.key && !m_notNull.contains(t.expr);
}

QString ListPager::seekCondition(const QVector<QVariant>& edge, bool forward, bool nullsApart) const
{
    const QList<OrderTerm> terms = order();
    const PagedQuery& q = filtered();
    const bool keyOutOfSight =
        (m_query.turnsPlannedOnce && !q.planForValues && q.search.condition.isEmpty()) || plansPeriodOnce();
    QStringList ors;
    QStringList equalSoFar;
    QString leading;
    for (int i = 0; i < terms.size(); ++i) {
        const bool desc = terms[i].descending != !forward;  // direction of travel
        // No NULL branch where no NULL follows, or the NULLs are read apart.
        const bool nullFirst = !nullsFollow(terms[i], forward) || (nullsApart && i == 0);
        const QString e = terms[i].expr;
        QString p = QStringLiteral(":lf_k%1").arg(i);
        if (keyOutOfSight && e == m_query.key)
            p = dialect::outOfPlannerSight(p);
        const QString cmp = desc ? QStringLiteral("<") : QStringLiteral(">");
        QString after, atOrAfter;
        if (edge[i].isNull()) {
            after = nullFirst ? e + QStringLiteral(" IS NOT NULL") : QStringLiteral("1=0");
            atOrAfter = nullFirst ? QString() : e + QStringLiteral(" IS NULL");
        } else {
            after = nullFirst ? QStringLiteral("%1 %2 %3").arg(e, cmp, p)
                              : QStringLiteral("(%1 %2 %3 OR %1 IS NULL)").arg(e, cmp, p);
            atOrAfter = nullFirst ? QStringLiteral("%1 %2= %3").arg(e, cmp, p)
                                  : QStringLiteral("(%1 %2= %3 OR %1 IS NULL)").arg(e, cmp, p);
        }
        if (e == m_query.key && !m_query.keyCopy.isEmpty() && !edge[i].isNull())
            after += QStringLiteral(" AND %1 %2 %3").arg(m_query.keyCopy, cmp, p);
        QStringList branch = equalSoFar;
        branch.append(after);
        ors.append(branch.join(QStringLiteral(" AND ")));
        equalSoFar.append(edge[i].isNull() ? e + QStringLiteral(" IS NULL") : QStringLiteral("%1 = %2").arg(e, p));
        if (i == 0)
            leading = atOrAfter;  // a plain range on the first term lets the index do the work
    }
    QString seek = QLatin1Char('(') + ors.join(QStringLiteral(") OR (")) + QLatin1Char(')');
    if (!leading.isEmpty() && terms.size() > 1)
        seek = leading + QStringLiteral(" AND (") + seek + QLatin1Char(')');
    return seek;
}

bool ListPager::fetch(const Sql& sql, bool reversed, const Sql* tail, int keep)
{
    // The prepared statement is kept by the connection; a page is small and
    // is read whole, straight into the rows. The order's values are columns
    // of the list, or hidden ones after them.
    const QList<int>& shown = orderAt();
    const int nOrder = int(shown.count(-1));
    RowSet read;
    if (!m_conn.ReadRows(sql, &read)) {
        m_lastError = m_conn.lastError();
        return false;
    }
    QStringList columns = read.columns.mid(0, std::max<qsizetype>(0, read.columns.size() - nOrder));
    QVector<QVector<QVariant>> rows = std::move(read.rows);
    if (tail && rows.size() < m_pageSize) {
        RowSet more;
        if (!m_conn.ReadRows(*tail, &more)) {
            m_lastError = m_conn.lastError();
            return false;
        }
        rows += more.rows.mid(0, m_pageSize - rows.size());
    }
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    if (keep >= 0 && rows.size() > keep)
        rows.remove(0, rows.size() - keep);
    if (!columns.isEmpty() || m_columns.isEmpty())
        m_columns = columns;
    m_firstKey.clear();
    m_lastKey.clear();
    if (!rows.isEmpty()) {
        const int base = int(rows.first().size()) - nOrder;
        int hidden = base;
        for (const int at : shown) {
            const int c = at >= 0 ? at : hidden++;
            m_firstKey << rows.first().value(c);
            m_lastKey << rows.last().value(c);
        }
        for (auto& r : rows)
            r.resize(base);
    }
    m_rows = std::move(rows);
    return true;
}

QString ListPager::statusText() const
{
    if (!m_countKnown)
        return QStringLiteral("总记录:%1,每页显示%2,当前第%3页").arg(m_countFailed ? kCountFailed : kCounting).arg(m_pageSize).arg(m_page + 1);
    return QStringLiteral("总记录:%1条,%2页,每页显示%3,当前第%4页").arg(m_count).arg(m_pages).arg(m_pageSize).arg(m_page + 1);
}
