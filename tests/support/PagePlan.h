#pragma once
// SQLite's plan of one page of a list's query, as the pager would write it
// (EXPLAIN QUERY PLAN, each step's detail, the outer loop first): for tests
// that a page walks an index, with the store's statistics or without.
#include "data/AdoConn.h"
#include "data/Paging.h"

#include <QSqlRecord>
#include <QStringList>

namespace pageplan {

// The page `offset` rows from the start of the key's order (from its end
// when `reversed`), found by its keys first past the second page.
inline QStringList sqlitePlan(AdoConnBase& conn, const PagedQuery& q, qint64 offset, bool reversed)
{
    PageShape shape;
    shape.order = parseOrder(q.key);
    shape.offset = offset;
    shape.reversed = reversed;
    shape.keysFirst = true;
    shape.engine = Engine::SQLite;
    const Sql page = q.page(shape);
    Sql explain(QStringLiteral("EXPLAIN QUERY PLAN ") + page.text());
    for (const auto& b : page.binds())
        explain.bind(b.first.mid(1), b.second);
    QStringList plan;
    conn.ForEach(explain, [&](const QSqlRecord& r) {
        plan << r.value(QStringLiteral("detail")).toString();
        return true;
    });
    return plan;
}

}  // namespace pageplan
