#include "data/Paging.h"
#include "data/Dialect.h"

#include <QRegularExpression>

QList<OrderTerm> parseOrder(const QString& orderBy)
{
    QList<OrderTerm> terms;
    QString cur;
    int depth = 0;
    auto flush = [&] {
        QString t = cur.trimmed();
        cur.clear();
        if (t.isEmpty())
            return;
        OrderTerm term;
        const QString upper = t.toUpper();
        if (upper.endsWith(QLatin1String(" DESC"))) {
            term.descending = true;
            t.chop(5);
        } else if (upper.endsWith(QLatin1String(" ASC"))) {
            t.chop(4);
        }
        term.expr = t.trimmed();
        terms.append(term);
    };
    for (QChar c : orderBy) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0)
            flush();
        else
            cur += c;
    }
    flush();
    return terms;
}

QString orderText(const QList<OrderTerm>& terms, bool reversed)
{
    QStringList parts;
    for (const OrderTerm& t : terms)
        parts.append(t.expr + ((t.descending != reversed) ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    return parts.join(QStringLiteral(", "));
}

QList<int> orderColumns(const QString& columns, const QList<OrderTerm>& order)
{
    // The select list split at its own commas, as an order clause is.
    QStringList items;
    for (const OrderTerm& t : parseOrder(columns))
        items << t.expr;
    QList<int> at;
    for (const OrderTerm& t : order)
        at << int(items.indexOf(t.expr));
    return at;
}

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

QString andJoin(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p);
    if (kept.size() == 1)
        return kept.first();
    QStringList wrapped;
    for (const QString& p : kept)
        wrapped.append(QLatin1Char('(') + p + QLatin1Char(')'));
    return wrapped.join(QStringLiteral(" AND "));
}

QString whereClause(const QStringList& parts)
{
    const QString w = andJoin(parts);
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
}

bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

bool namesOneOf(const QStringList& aliases, const QString& text)
{
    // A qualified name of a dropped table anywhere (a search over the partner's
    // name, a sum over a joined column) keeps the joins. A subquery alias that
    // happens to match costs only the shortcut. Scanned by hand: every count
    // and page statement of a list asks, and compiling a pattern each time
    // cost more than a small page's read.
    for (const QString& alias : aliases) {
        for (qsizetype at = text.indexOf(alias, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(alias, at + 1, Qt::CaseInsensitive)) {
            if (at > 0 && (isNamePart(text[at - 1]) || text[at - 1] == QLatin1Char('.')))
                continue;
            qsizetype after = at + alias.size();
            while (after < text.size() && text[after].isSpace())
                ++after;
            if (after < text.size() && text[after] == QLatin1Char('.'))
                return true;
        }
    }
    return false;
}

// The alias of a FROM that is one table ("dian.shangpin a" -> "a"), or empty.
QString aliasOfOneTable(const QString& from)
{
    static const QRegularExpression oneTable(QStringLiteral("^[\\w.\"]+\\s+(?:AS\\s+)?(\\w+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = oneTable.match(from.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The list's own table: `countFrom`, or `from` when that is one table.
QString ownTable(const PagedQuery& q)
{
    if (!q.countFrom.isEmpty())
        return q.countFrom;
    return aliasOfOneTable(q.from).isEmpty() ? QString() : q.from;
}

// The joins `from` adds to the own table, or a null string when `from` does
// not start with it.
QString joinsAfter(const QString& own, const QString& from)
{
    if (own.isEmpty() || !from.startsWith(own))
        return {};
    const QString joins = from.mid(own.size());
    if (!joins.isEmpty() && !joins.front().isSpace())
        return {};
    return joins.isNull() ? QStringLiteral("") : joins;
}

// The aliases `from` gives its tables and subqueries ("b", "a", "c" of
// "dian.shangpin b JOIN dian.kucun a ON ... JOIN dian.lei c ON ..."), those
// of subqueries inside it too.
QStringList aliasesOf(const QString& from)
{
    static const QRegularExpression named(QStringLiteral("(?:[\\w.\"]|\\))\\s+(?:AS\\s+)?(\\w+)(?=\\s+(?:ON|JOIN|LEFT|INNER|CROSS|WHERE)\\b|\\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = named.globalMatch(from); it.hasNext();) {
        const QString alias = it.next().captured(1);
        static const QStringList words{QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("AS"),
                                       QStringLiteral("LEFT"), QStringLiteral("INNER"), QStringLiteral("OUTER")};
        if (!words.contains(alias.toUpper()))
            out << alias;
    }
    return out;
}

// The search walks its index: it has one and the list's own table heads `from`.
bool walksKeys(const PagedQuery& q)
{
    const QString own = ownTable(q);
    return q.search.hasKeys() && !joinsAfter(own, q.from).isNull()
           && q.search.rowKey.section(QLatin1Char('.'), 0, 0) == aliasOfOneTable(own);
}

// The table `from` starts with when joins follow it ("dian.shangpin b" of
// "dian.shangpin b JOIN dian.kucun a ON ..."), or empty.
QString headTable(const QString& from)
{
    static const QRegularExpression head(QStringLiteral("^\\s*([\\w.\"]+\\s+(?:AS\\s+)?\\w+)\\s+(?:LEFT\\s+(?:OUTER\\s+)?|INNER\\s+)?JOIN\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(from);
    return m.hasMatch() ? m.captured(1) : QString();
}

// `from` (which starts with `own`, by default the own table) read through the
// search's index: the index first, `own` joined to each of its keys.
QString keyedFrom(const PagedQuery& q, const QString& from, QString own = QString())
{
    if (own.isEmpty())
        own = ownTable(q);
    // Joined through an expression of the index's key, so that the order of
    // the index's key can only come from the index: no plan walks the list's
    // own key instead and looks each row up in the index.
    return q.search.keysFrom + QStringLiteral(" JOIN ") + own + QStringLiteral(" ON ") + q.search.rowKey
           + QStringLiteral(" = ") + q.search.keysColumn + QStringLiteral(" + 0") + joinsAfter(own, from);
}

// Text in which the row key stands for the index's key column.
QString onKeys(const PagedQuery& q, QString text)
{
    const QRegularExpression key(QStringLiteral("(?<![\\w.])") + QRegularExpression::escape(q.search.rowKey)
                                 + QStringLiteral("(?!\\w)"));
    return text.replace(key, q.search.keysColumn);
}

QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    text.remove(space);
    return text;
}

}

QStringList andTerms(const QString& condition)
{
    QString text = condition.trimmed();
    // Brackets around the whole: the first opening one closes at the end.
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        int depth = 0;
        qsizetype closes = -1;
        for (qsizetype i = 0; i < text.size() && closes < 0; ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')') && --depth == 0)
                closes = i;
        }
        if (closes != text.size() - 1)
            break;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    QStringList terms;
    int depth = 0;
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && text.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
                 && (i == 0 || !isNamePart(text[i - 1])) && (i + 3 >= text.size() || !isNamePart(text[i + 3]))) {
            terms << text.mid(from, i - from);
            from = i + 3;
        }
    }
    terms << text.mid(from);
    QStringList out;
    for (const QString& t : terms) {
        const QStringList inner = t.trimmed().startsWith(QLatin1Char('(')) && t.trimmed() != text ? andTerms(t) : QStringList{withoutSpaces(t)};
        for (const QString& i : inner)
            if (!i.isEmpty())
                out << i;
    }
    return out;
}

namespace {

// The own rows the list leaves out, as the keys of one or more statements
// (each a SELECT of one column, "mirl_k" in the text that reads them), set
// apart the way `apart` says from the needs that decide them; besides,
// tests the walk makes once (`once`: a need by another column than the key
// with no row at all leaves every own row out). Empty where the needs do
// not decide every row the filter leaves out: the walk then looks each up.
QStringList apartByNeeds(const PagedQuery& q, const QString& table, const QString& key, OwnRowsApart apart, QStringList* once)
{
    if (apart == OwnRowsApart::EachLookedUp || !q.ownNeedsDecide())
        return {};
    // The own table under a name of its own.
    const QString own = table + QStringLiteral(" mirl_x");
    const QString ownKey = QStringLiteral("mirl_x.") + key;
    const QString ofAccount = QStringLiteral("mirl_x.userid=:userid");
    const auto withTest = [](const OwnRowNeed& n) {
        const QString account = aliasOfOneTable(n.table) + QStringLiteral(".userid=:userid");
        return n.test.isEmpty() ? account : account + QStringLiteral(" AND (") + n.test + QLatin1Char(')');
    };
    const auto matched = [&](const OwnRowNeed& n) {
        const QString a = aliasOfOneTable(n.table);
        return QStringLiteral("%1.userid=mirl_x.userid AND %2=mirl_x.%3%4")
            .arg(a, n.column, n.ownColumn, n.test.isEmpty() ? QString() : QStringLiteral(" AND (") + n.test + QLatin1Char(')'));
    };
    QStringList parts;
    if (apart == OwnRowsApart::LeftJoined) {
        QString joins;
        QStringList missing;
        for (const OwnRowNeed& n : q.ownNeeds) {
            joins += QStringLiteral(" LEFT JOIN ") + n.table + QStringLiteral(" ON ") + matched(n);
            missing << n.column + QStringLiteral(" IS NULL");
        }
        parts << QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 AND (%5)")
                     .arg(ownKey, own, joins, ofAccount, missing.join(QStringLiteral(" OR ")));
        return parts;
    }
    for (const OwnRowNeed& n : q.ownNeeds) {
        // PostgreSQL hashes the keys set apart only where it expects few: it
        // does of an anti join, not of ranges searched between values.
        if (apart == OwnRowsApart::AntiJoined) {
            parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND NOT EXISTS (SELECT 1 FROM %4 WHERE %5)")
                         .arg(ownKey, own, ofAccount, n.table, matched(n));
            continue;
        }
        if (n.ownColumn == key) {
            parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3 EXCEPT SELECT %4 FROM %5 WHERE %6 ORDER BY 1")
                         .arg(ownKey, own, ofAccount, n.column, n.table, withTest(n));
            continue;
        }
        // Between the need's values, and before the first and after the
        // last: the own rows' index of the column searched a range a value,
        // where an anti join would read every own row. With no value at all
        // no own row is listed (`once`).
        const QString column = QStringLiteral("mirl_x.") + n.ownColumn;
        const QString rows = n.table + QStringLiteral(" WHERE ") + withTest(n);
        parts << QStringLiteral("SELECT %1 FROM (SELECT %2 AS mirl_lo, lead(%2) OVER (ORDER BY %2) AS mirl_hi FROM %3) mirl_g "
                                "JOIN %4 ON %5 AND %6 > mirl_g.mirl_lo AND %6 < mirl_g.mirl_hi "
                                "UNION ALL SELECT %1 FROM %4 WHERE %5 AND %6 < (SELECT min(%2) FROM %3) "
                                "UNION ALL SELECT %1 FROM %4 WHERE %5 AND %6 > (SELECT max(%2) FROM %3)")
                     .arg(ownKey, n.column, rows, own, ofAccount, column);
        *once << QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(rows);
    }
    return parts;
}

// The keys of a page in `order`, `limit` the text's LIMIT and OFFSET, as
// a walk of the own rows' index of the order: the rows the list leaves out
// (no listed row of `source` under `conditions` for them) set apart first,
// the way `apart` says where the query's needs decide them, else each
// looked up by its key; then the order's index walked alone, past them.
// Empty where the order names another table.
QString ownRowsWalk(const PagedQuery& q, const QString& source, const QStringList& conditions, const QList<OrderTerm>& order,
                    bool reversed, const QString& limit, OwnRowsApart apart)
{
    const QString alias = aliasOfOneTable(q.ownRows);
    const QString table = q.ownRows.section(QLatin1Char(' '), 0, 0);
    QStringList others = aliasesOf(source);
    others.removeAll(alias);
    if (alias.isEmpty() || q.ownKey.section(QLatin1Char('.'), 0, 0) != alias || namesOneOf(others, orderText(order, false)))
        return {};
    // The own table again, under a name of its own, beside `source`'s.
    const QString walked = QStringLiteral("mirl_w");
    const auto onWalked = [&](QString text) {
        const QRegularExpression own(QStringLiteral("(?<![\\w.])") + QRegularExpression::escape(alias) + QStringLiteral("\\."));
        return text.replace(own, walked + QLatin1Char('.'));
    };
    const QString ownKey = onWalked(q.ownKey);
    QList<OrderTerm> walkOrder = order;
    for (OrderTerm& t : walkOrder)
        t.expr = onWalked(t.expr);
    QStringList once;
    const QStringList parts = apartByNeeds(q, table, q.ownKey.section(QLatin1Char('.'), 1), apart, &once);
    if (!parts.isEmpty()) {
        QStringList with, out;
        for (int i = 0; i < parts.size(); ++i) {
            with << QStringLiteral("mirl_out%1(mirl_k) AS (%2)").arg(i).arg(parts[i]);
            out << QStringLiteral("SELECT mirl_k FROM mirl_out%1").arg(i);
        }
        const QString tests = once.isEmpty() ? QString() : QStringLiteral(" AND ") + once.join(QStringLiteral(" AND "));
        return QStringLiteral("WITH %1, mirl_page(mirl_k) AS (SELECT %2 FROM %3 %4 WHERE %4.userid=:userid AND %2 NOT IN (%5)%6 "
                              "ORDER BY %7%8)")
            .arg(with.join(QStringLiteral(", ")), ownKey, table, walked, out.join(QStringLiteral(" UNION ALL ")), tests,
                 orderText(walkOrder, reversed), limit);
    }
    QStringList listed = conditions;
    listed.prepend(q.ownKey + QStringLiteral(" = ") + ownKey);
    return QStringLiteral("WITH mirl_out(mirl_k) AS (SELECT %1 FROM %2 %3 WHERE %3.userid=:userid AND NOT EXISTS (SELECT 1 FROM %4%5)), "
                          "mirl_page(mirl_k) AS (SELECT %1 FROM %2 %3 WHERE %3.userid=:userid AND %1 NOT IN (SELECT mirl_k FROM mirl_out) "
                          "ORDER BY %6%7)")
        .arg(ownKey, table, walked, source, whereClause(listed), orderText(walkOrder, reversed), limit);
}

// The filter has nothing but the account: "a.userid=:userid", in brackets or
// not; with `rowTest`, the account and the query's own row test may stand.
bool accountOnly(const PagedQuery& q, bool rowTest = false)
{
    QString w = withoutSpaces(q.where);
    while (w.startsWith(QLatin1Char('(')) && w.endsWith(QLatin1Char(')')))
        w = w.mid(1, w.size() - 2);
    const QString account = aliasOfOneTable(ownTable(q)) + QStringLiteral(".userid=:userid");
    return w == account || (rowTest && !q.rowTest.isEmpty() && w == account + QStringLiteral("AND") + withoutSpaces(q.rowTest));
}
}

bool PagedQuery::ownNeedsDecide() const
{
    const QString alias = aliasOfOneTable(ownRows);
    if (ownNeeds.isEmpty() || alias.isEmpty() || !search.condition.isEmpty())
        return false;
    // The filter holds the account and the needs' own tests alone.
    QStringList aliases{alias}, tests;
    for (const OwnRowNeed& n : ownNeeds) {
        const QString a = aliasOfOneTable(n.table);
        if (a.isEmpty() || n.column.section(QLatin1Char('.'), 0, 0) != a || a.startsWith(QLatin1String("mirl_")))
            return false;
        aliases << a;
        tests += andTerms(n.test);
    }
    for (const QString& term : andTerms(where)) {
        bool account = false;
        for (const QString& a : aliases)
            account = account || term == a + QStringLiteral(".userid=:userid");
        if (!account && !tests.contains(term))
            return false;
    }
    return true;
}

OwnRowsApart ownRowsApart(Engine engine, qint64 rows)
{
    if (engine == Engine::SQLite)
        return OwnRowsApart::Merged;
    return rows <= 300000 ? OwnRowsApart::LeftJoined : OwnRowsApart::AntiJoined;
}

QString PagedQuery::filter() const { return andJoin({where, search.condition}); }

Sql PagedQuery::pageSql(int pageIndex, int pageSize, Engine engine) const
{
    PageShape shape;
    shape.engine = engine;
    shape.order = parseOrder(fullOrder(*this));
    shape.limit = pageSize;
    shape.offset = qint64(pageIndex) * pageSize;
    return page(shape);
}

Sql PagedQuery::statement(const QString& text) const
{
    Sql s(text);
    for (const auto& b : binds)
        s.bind(b.first, b.second);
    return s.planForValues(planForValues || search.planForValues);
}

Sql PagedQuery::page(const PageShape& shape) const
{
    QStringList hidden;
    if (shape.orderValues) {
        const QList<int> shown = orderColumns(columns, shape.order);
        for (int i = 0; i < shape.order.size(); ++i)
            if (shown[i] < 0)
                hidden.append(shape.order[i].expr + QStringLiteral(" AS mirl_o") + QString::number(i));
    }
    const QString select = QStringLiteral("SELECT ") + columns
                           + (hidden.isEmpty() ? QString() : QStringLiteral(", ") + hidden.join(QStringLiteral(", ")));
    const QString orderBy = shape.order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderText(shape.order, shape.reversed);
    const QString limit = shape.offsetBound ? QStringLiteral(" LIMIT %1 OFFSET :lf_offset").arg(shape.limit)
                                            : dialect::limitOffset(shape.limit, shape.offset);
    // Through the search's index: the candidates come in key order, so a
    // page ordered by the key stops after its rows.
    bool keyed = walksKeys(*this);
    // A list whose rows are counted from another table (the stock status
    // counts its stock rows) but whose page reads `from` as it stands walks
    // the index as well when `from` starts with the searched table: else a
    // page of a frequent piece reads all its rows and sorts them (66,680 rows
    // of "奶" among 1,000,000 products on SQLite, 12 ms against 0.4 ms).
    QString keyedHead;
    if (!keyed && search.hasKeys() && !picksKeysFirst(shape) && pageTableAlias().isEmpty()) {
        keyedHead = headTable(from);
        if (keyedHead.isEmpty() || search.rowKey.section(QLatin1Char('.'), 0, 0) != aliasOfOneTable(keyedHead))
            keyedHead.clear();
        keyed = !keyedHead.isEmpty();
    }
    QList<OrderTerm> pickOrder = shape.order;
    // The seek first: where the filter also bounds the order's column (the
    // account ledger's keys), SQLite starts the walk at the first bound it
    // meets, and the page's edge is the nearer one.
    QStringList conditions{shape.seek, where, search.condition};
    if (keyed) {
        for (OrderTerm& t : pickOrder)
            t.expr = onKeys(*this, t.expr);
        conditions = {search.keysWhere, where, search.recheck, onKeys(*this, shape.seek)};
    }
    const QString pickOrderBy = pickOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderText(pickOrder, shape.reversed);
    // SQLite walks the key (or the search's index) and joins as it goes when
    // nothing else in the filter could lead it to another index and a sort.
    const bool walksInOrder = shape.engine == Engine::SQLite && shape.order.size() == 1 && shape.order.first().expr == key
                              && accountOnly(*this, true) && (keyed || search.condition.isEmpty());
    const QString alias = walksInOrder ? QString() : pageTableAlias();
    QString text;
    // A page ordered by the key alone picks its keys from the list's own rows
    // and reads its figures for those keys alone (pageFrom reads them through
    // kPageKeys). A page past the second in any other order picks its keys
    // too, skipping the rows before it by their keys: up to a page's rows
    // skipped cost less read whole than looked up again by their keys. A
    // list that sums each key's rows (pageFrom) picks them first at every
    // page the listed rows order: read as it stands, even its first page
    // would sum the rows of every key to show a page's.
    const bool ownKeys = picksKeysFirst(shape);
    const bool ofPageKeys = !pageFrom.isEmpty() && !countFrom.isEmpty();
    const QString picking = pickingFrom(shape.order);
    const bool summedPerKey = shape.keysFirst && ofPageKeys && !picking.isEmpty();
    if (ownKeys || summedPerKey || (shape.keysFirst && shape.offset > shape.limit)) {
        // The keys from the rows that alone decide the page (the list's own
        // table, or the joins that decide which rows are listed), else from
        // the whole FROM.
        QString source = ownKeys ? (pickFrom.isEmpty() ? countFrom : pickFrom) : picking;
        if (!source.isEmpty() && keyed) {
            // Through the search's index only where it heads those rows.
            const QString head = aliasOfOneTable(source).isEmpty() ? headTable(source) : source;
            source = !head.isEmpty() && search.rowKey.section(QLatin1Char('.'), 0, 0) == aliasOfOneTable(head)
                         ? keyedFrom(*this, source, head)
                         : QString();
        }
        if (source.isEmpty())
            source = keyed ? keyedFrom(*this, from, keyedHead) : from;
        const QString walk = shape.walksOwnRows && !ownKeys && !keyed && search.condition.isEmpty() && shape.seek.isEmpty()
                                 ? ownRowsWalk(*this, source, conditions, shape.order, shape.reversed, limit, shape.apart)
                                 : QString();
        const QString pick = !walk.isEmpty() ? walk
                                             : QStringLiteral("WITH mirl_page(mirl_k) AS (SELECT ") + (keyed ? onKeys(*this, key) : key)
                                                   + QStringLiteral(" FROM ") + source + whereClause(conditions) + pickOrderBy
                                                   + limit + QLatin1Char(')');
        const QString rows = ofPageKeys ? pageFrom : from;
        const QString head = pick + QLatin1Char(' ') + select;
        if (ownKeys || ofPageKeys) {
            text = head + QStringLiteral(" FROM ") + rows + whereClause({key + QStringLiteral(" IN ") + kPageKeys, where}) + orderBy;
        } else if (shape.engine == Engine::PostgreSQL) {
            // PostgreSQL expects as many keys as an IN's subquery could give
            // and would join them by a scan of the whole table; an array of
            // them it looks up by the key's index.
            text = head + QStringLiteral(" FROM ") + rows
                   + whereClause({key + QStringLiteral(" = ANY(ARRAY") + kPageKeys + QLatin1Char(')'), where}) + orderBy;
        } else {
            // SQLite keeps the order of a CROSS JOIN: the page's keys first,
            // each row looked up by its key. With the keys beside the filter
            // it may lead with an index of the filter instead (a ledger's
            // period) and test every row the period holds.
            text = head + QStringLiteral(" FROM mirl_page CROSS JOIN ") + rows
                   + whereClause({key + QStringLiteral(" = mirl_page.mirl_k"), where}) + orderBy;
        }
    } else if (alias.isEmpty()) {
        text = select + QStringLiteral(" FROM ") + (keyed ? keyedFrom(*this, from, keyedHead) : from) + whereClause(conditions)
               + pickOrderBy + limit;
    } else {
        // The page's rows from the list's table alone, then the names for just
        // those: the outer joins on a key neither add nor drop a row, and
        // looking them up for every row skipped or sorted away is most of a
        // page's cost (a month of the journal, a late page on PostgreSQL).
        const QString pick = QStringLiteral("SELECT ") + alias + QStringLiteral(".* FROM ")
                             + (keyed ? keyedFrom(*this, countFrom) : countFrom) + whereClause(conditions) + pickOrderBy + limit;
        text = select + QStringLiteral(" FROM (") + pick + QStringLiteral(") ") + alias + joinsAfter(countFrom, from) + orderBy;
    }
    return statement(text);
}

namespace {
// True where `table` holds rows of an account other than the one listed:
// two probes of its key, at either side of the account.
QString otherAccountsIn(const QString& table, const QString& alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2.userid < :userid) OR "
                          "EXISTS (SELECT 1 FROM %1 WHERE %2.userid > :userid)")
        .arg(table, alias);
}
}  // namespace

Sql PagedQuery::countSql(Engine engine) const
{
    // The search's own count stands for the list's when it searches the
    // list's own table and nothing but the account filters the rows.
    const QString own = ownTable(*this);
    const QString ownAlias = aliasOfOneTable(own);
    const bool searchCountsRows = totals.isEmpty() && accountOnly(*this) && !ownAlias.isEmpty()
                                  && search.rowKey.section(QLatin1Char('.'), 0, 0) == ownAlias;
    if (!search.counted.isEmpty() && searchCountsRows) {
        // The piece counts hold the account's count of the text.
        return statement(QStringLiteral("SELECT %1 AS record_count").arg(search.counted));
    }
    if (walksKeys(*this) && search.keysExact() && searchCountsRows) {
        // The index holds exactly the account's matches, once each.
        return statement(QStringLiteral("SELECT count(*) AS record_count FROM ") + search.keysFrom
                         + QStringLiteral(" WHERE ") + search.keysWhere);
    }
    // After "SELECT count(*)": the totals, the rows and the filter.
    QString body = totals.isEmpty() ? QString() : QStringLiteral(", ") + totals;
    if (walksKeys(*this))
        body += QStringLiteral(" FROM ") + keyedFrom(*this, countingFrom())
                + whereClause({search.keysWhere, where, search.recheck});
    else
        body += QStringLiteral(" FROM ") + countingFrom() + whereClause({filter()});
    if (!search.indexCount.isEmpty() && searchCountsRows) {
        // The index counts every account's matches: the account's own when no
        // other account has rows in the table (two probes of its key).
        const QString others = otherAccountsIn(own, ownAlias);
        return statement(QStringLiteral("SELECT CASE WHEN %1 THEN (SELECT count(*)%2) ELSE (%3) END AS record_count")
                             .arg(others, body, search.indexCount));
    }
    const QString counting = countingFrom();
    if (engine == Engine::SQLite && totals.isEmpty() && !rowTest.isEmpty() && accountOnly(*this, true)
        && search.condition.isEmpty() && !aliasOfOneTable(counting).isEmpty()) {
        // The list tests its rows beyond the account ("a.hong<>2"), which no
        // index serves: through the account's index SQLite reads each row
        // out of the table's order. Where no other account has rows in the
        // table (the embedded store's own, two probes of its key), the table
        // read in its own order counts the same rows at a fraction of that
        // (a million sales lines: 2.4 times faster).
        const QString others = otherAccountsIn(counting, aliasOfOneTable(counting));
        const QString filtered = whereClause({filter()});
        return statement(QStringLiteral("SELECT CASE WHEN %1 THEN (SELECT count(*) FROM %2%3) ELSE (SELECT count(*) FROM %2 NOT INDEXED%3) "
                                        "END AS record_count")
                             .arg(others, counting, filtered));
    }
    return statement(QStringLiteral("SELECT count(*) AS record_count") + body);
}

QString PagedQuery::countingFrom() const
{
    if (countFrom.isEmpty())
        return from;
    if (namesOneOf(outerAliases, where) || namesOneOf(outerAliases, search.condition) || namesOneOf(outerAliases, totals))
        return countFromJoined.isEmpty() ? from : countFromJoined;
    return countFrom;
}

QString PagedQuery::pageTableAlias() const
{
    // One table and its alias, so that "a.*" carries every column the page names.
    const QString alias = aliasOfOneTable(countFrom);
    const QString joins = joinsAfter(countFrom, from);
    if (alias.isEmpty() || joins.isEmpty() || namesOneOf(outerAliases, where)
        || namesOneOf(outerAliases, search.condition) || namesOneOf(outerAliases, orderBy))
        return {};
    return alias;
}

QString PagedQuery::pickingFrom(const QList<OrderTerm>& order) const
{
    // Only where neither the filter, the search nor the order names a table
    // those rows leave out.
    QStringList outside = outerAliases;
    QString rows = countFrom;
    if (!pickFrom.isEmpty()) {
        rows = pickFrom;
        outside = aliasesOf(from);
        for (const QString& a : aliasesOf(pickFrom))
            outside.removeAll(a);
    } else if (countFrom.isEmpty() || outerAliases.isEmpty()) {
        return {};  // countFrom, if any, is the same rows led otherwise
    }
    const QString ordered = orderText(order, false);
    if (namesOneOf(outside, where) || namesOneOf(outside, search.condition) || namesOneOf(outside, ordered))
        return {};
    return rows;
}

bool PagedQuery::picksKeysFirst(const PageShape& shape) const
{
    // The list's own rows alone must decide which keys a page holds: the
    // order is the key, and neither the filter nor the search names a
    // table that countFrom leaves out.
    return !pageFrom.isEmpty() && !countFrom.isEmpty() && shape.order.size() == 1 && shape.order.first().expr == key
           && !namesOneOf(outerAliases, where) && !namesOneOf(outerAliases, search.condition);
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
    return conn.GetRecordSet(q.pageSql(pageIndex, pageSize, conn.engine()));
}

CRecordset fetchTotals(AdoConnBase& conn, const PagedQuery& q) { return conn.GetRecordSet(q.countSql(conn.engine())); }
