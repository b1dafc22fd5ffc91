#pragma once
// The paging of a list: counts the filtered set once (with its totals), then
// fetches one page at a time. A screen may show the first page before the
// count: refreshFirstPage() reads the page alone, countRequest() is read on
// another connection (ListCounter) and setCount() takes its result, unless
// the set has changed since. Moving to the next, the previous or the last
// page seeks from the edge of the page on screen through the order's index
// (no OFFSET scan), so page 9,000 of a million rows costs what page 1 costs.
// A jump to any other page uses OFFSET. The count and totals leave out the
// query's key-only outer joins when nothing filtered or summed names them
// (PagedQuery::countFrom); a page then picks its rows before joining them,
// unless the order names a joined table too.
//
//     ListPager p(m_conn);
//     p.setQuery(spec.query);  p.setPageSize(100);
//     p.setSearch({"a.bianhao", "a.ming"}, typed);
//     if (p.refresh()) ... p.rows() ... p.statusText();
//     p.nextPage();
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <optional>

// The count and totals of a list's filtered set, read apart from its pages.
struct CountRequest {
    Sql sql;              // "record_count", then the summed columns as mirl_s0, mirl_s1, ...
    QStringList sums;     // the summed fields, in the order of mirl_s0, mirl_s1, ...
    quint64 ticket = 0;   // the refresh it belongs to
};

struct ListCount {
    bool ok = false;
    qint64 rows = 0;
    QHash<QString, QVariant> totals;
    QString error;
    quint64 ticket = 0;
};

class ListPager {
public:
    explicit ListPager(AdoConnBase& conn) : m_conn(conn) {}

    void setQuery(const PagedQuery& q);   // also resets filter, search and sort
    // The list's query, page size, not-null order and summed columns.
    void setSpec(const ListSpec& spec);
    void setPageSize(int rows)
    {
        m_pageSize = rows > 0 ? rows : 100;
        changed();
    }
    void setSearch(const QStringList& fields, const QString& typed);
    void setFilter(const ListFilter& f)
    {
        m_filter = f;
        m_keyBounds = ListFilter();
        m_periodTest.clear();
        m_walkBounds.clear();
        changed();
    }
    // Sorts by one expression; the query's key still ends the order.
    void setSort(const QString& expr, bool descending);
    void clearSort()
    {
        m_sort.clear();
        changed();
    }
    // Order expressions that never hold NULL (the key always counts as one):
    // their seek needs no NULL branch, which on PostgreSQL keeps it on the index.
    void setNotNull(const QStringList& exprs)
    {
        m_notNull = exprs;
        changed();
    }
    // Sums shown in the totals row: field name -> SQL expression.
    void setSums(const QList<QPair<QString, QString>>& sums) { m_sums = sums; }
    // The count and totals from a statement of the list's own (ListSpec::countStatement).
    void setCountStatement(const std::function<Sql(const PagedQuery&)>& make) { m_countStatement = make; }

    // Counts the set, reads the totals and fetches page `page` (the last
    // page when the set has shrunk below it). The page on screen is read
    // again from its own first row, the last page backwards from the end,
    // so a re-read deep in a long list costs the count and a page turn.
    bool refresh(int page = 0);
    // Fetches the first page; the count and totals stay unknown until setCount().
    bool refreshFirstPage();
    bool countKnown() const { return m_countKnown; }
    // The count of the set refreshed last, to read on any connection (readCount).
    CountRequest countRequest() const;
    static ListCount readCount(AdoConnBase& conn, const CountRequest& request);
    // Takes a count of the set on screen; false, changing nothing, for one
    // asked before the last refresh (the filter, search, sort or rows may
    // have changed since) or a failed read (which the status then tells).
    bool setCount(const ListCount& count);
    bool isCurrent(const ListCount& count) const { return count.ticket == m_ticket; }
    // Whether a page may follow the one on screen; without the count, a full
    // page may have one.
    bool hasNextPage() const;
    bool goToPage(int page);
    // Reads page `page` of the same set again in the order set since (a
    // title click): the count and totals stand. The last page is read
    // backwards from the end; a page between is found by its keys first.
    bool readPage(int page);
    bool firstPage() { return goToPage(0); }
    bool previousPage() { return goToPage(m_page - 1); }
    bool nextPage() { return goToPage(m_page + 1); }
    // Needs the count; without it nothing moves.
    bool lastPage() { return m_countKnown ? goToPage(m_pages - 1) : true; }

    // The page on screen.
    const QStringList& columns() const { return m_columns; }
    const QVector<QVector<QVariant>>& rows() const { return m_rows; }
    int columnIndex(const QString& name) const;
    int page() const { return m_page; }
    int pages() const { return m_pages; }
    int pageSize() const { return m_pageSize; }
    qint64 rowCount() const { return m_count; }  // 0 until the count is known
    // No rows at all: known from the first page before the count is.
    bool isEmpty() const { return m_countKnown ? m_count == 0 : m_rows.isEmpty(); }
    QVariant total(const QString& field) const { return m_totals.value(field); }
    // "总记录:N条,P页,每页显示S,当前第K页"; while the count is read
    // "总记录:正在统计…,每页显示S,当前第K页".
    QString statusText() const;
    static inline const QString kCounting = QStringLiteral("正在统计…");
    static inline const QString kCountFailed = QStringLiteral("统计失败");
    QString lastError() const { return m_lastError; }

    // The statement of the whole filtered, ordered set (for the export),
    // narrowed by `onlyWhere` when given (a condition without placeholders),
    // in `orderBy` when given instead of the order on screen.
    Sql allRowsSql(const QString& onlyWhere = QString(), const QString& orderBy = QString()) const;
    // The whole order, ending with the key.
    QList<OrderTerm> order() const;

private:
    // The query with the filter, search and order, and the statements built
    // from it, are made once until one of them changes: a page turn only
    // binds the edge of the page on screen.
    void changed();
    const PagedQuery& filtered() const;
    // Where each term of the order stands among the columns (orderColumns),
    // worked out once per order instead of on every turn.
    const QList<int>& orderAt() const;
    // The statement `name` of the cache, made by `make` when missing.
    Sql statement(const QString& name, const std::function<Sql()>& make) const;
    // The page's statement: the columns, then the order's values, of the rows
    // the filter and `seek` keep, in the order (reversed to read backwards).
    Sql pageSql(const PagedQuery& q, const QString& seek, bool reversed, int limit, qint64 offset) const;
    // Shows the rows `sql` reads; when they are less than a page, those of
    // `tail` (the rows that follow them in the direction read) after them.
    bool fetch(const Sql& sql, bool reversed, const Sql* tail = nullptr);
    bool fetchOffset(int page);
    // `from` the edge of the page on screen: the last row's (forward) or
    // the first row's (backwards); `atEdge` takes the edge's own row too.
    bool fetchSeek(int page, bool forward, bool atEdge = false);
    // The page on screen read again from its first row, when it was read
    // in the order in force; false when it must be found otherwise.
    bool readAgainFromFirstRow();
    // The rows after (or before) the page edge `edge` in the order, or from
    // the edge's own row on with `atEdge`; with `nullsApart`, without the
    // rows whose first order value is NULL (read apart: nullsFollow).
    QString seekCondition(const QVector<QVariant>& edge, bool forward, bool atEdge, bool nullsApart) const;
    // The NULLs of the order's term `t` come after its values in the
    // direction of travel, so that a seek must take them as well.
    bool nullsFollow(const OrderTerm& t, bool forward) const;
    bool fetchLast();
    // A turn before the count is known: past the last row the page on screen stays.
    bool goToUncounted(int page);
    // The statement of the count and totals of the filtered set.
    CountRequest makeCountRequest() const;
    void readKeyBounds();
    // A page from a bound or an edge walks the key and tests the period
    // row by row (pageSql) ...
    bool walksPeriod() const;
    // ... and, planning for no value, is planned once for every period.
    bool plansPeriodOnce() const;

    AdoConnBase& m_conn;
    PagedQuery m_query;
    int m_pageSize = 100;
    QString m_search;
    QStringList m_searchFields;
    ListFilter m_filter;
    // The bounds of the query's or the filter's period keys, read by the
    // last refresh: a list is read from its start with the rows it holds then.
    ListFilter m_keyBounds;
    // The query's or the filter's own period condition, when its bounds were
    // read and nothing else narrows the list, so that it may be tested row
    // by row (PeriodKeys::test).
    QString m_periodTest;
    // The bounds of m_keyBounds out of the planner's sight (Bounds::condition).
    QString m_walkBounds;
    // The bounds of the query's spans (PagedQuery::spanKeys), read by the
    // last refresh: of the query, so a new filter keeps them.
    ListFilter m_spanBounds;
    QString m_sort;
    bool m_sortDesc = false;
    QList<QPair<QString, QString>> m_sums;
    std::function<Sql(const PagedQuery&)> m_countStatement;
    QStringList m_notNull;

    qint64 m_count = 0;
    int m_pages = 0;
    bool m_countKnown = true;
    bool m_countFailed = false;
    quint64 m_ticket = 0;  // moves on with every refresh
    int m_page = 0;
    QHash<QString, QVariant> m_totals;
    QStringList m_columns;  // without the hidden order values
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_firstKey, m_lastKey;  // order values at the page's edges
    QString m_edgeOrder;                      // the order they are values of
    QString m_lastError;
    mutable std::optional<PagedQuery> m_filtered;
    mutable QList<OrderTerm> m_order;
    mutable std::optional<QList<int>> m_orderAt;
    mutable QHash<QString, Sql> m_statements;
};
