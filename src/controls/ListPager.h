#pragma once
// The paging of a list. Every read shows page N at its place: the rows
// numbered N x size + 1 onwards in the list's order, as the set stands when
// it is read, whatever changed before the page since the last read (rows
// added, deleted or renamed on another computer). readPage() is the one way
// to a page; it chooses how to find it. Where the database proves that
// nothing the list reads was written since the page on screen was read
// (AdoConnBase::changeMark: on a shared server, by anyone writing the
// account's rows), ▶ and ◀ read the page next to it from its edge, a seek
// on the order's values, and keep its count and totals.
// Otherwise: the first two pages by OFFSET, the last page backwards from
// the end (after a count, which finds where the end is), a page between by
// its keys first (passed over by OFFSET in the order's index, then its own
// rows read by key). Such a read counts the set again: at once where the
// page needs the count (the last page, a page past the end), else by the
// caller, on another connection and thread (ListCounter), started before
// the page's statement runs (setCountStart(); countRequest() after the
// read), so that the page shows before its count and the count comes no
// later than its own statement's time; setCount() takes the count unless a
// newer read has come since. A page past the end shows the new last page.
//
//     ListPager p(m_conn);
//     p.setQuery(spec.query);  p.setPageSize(100);
//     p.setSearch({"a.bianhao", "a.ming"}, typed);
//     if (p.refresh()) ... p.rows() ... p.statusText();   // the page and its count
//     p.nextPage();
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

// The count and the totals of a list's filtered set, read apart from its
// pages: the count, a statement of its own that reads no figure, so that the
// status line and the page buttons follow soon after the page; and the
// totals, whose statement counts the set as well.
struct CountRequest {
    Sql sql;                    // "record_count"
    std::optional<Sql> totals;  // the summed columns as mirl_s0, mirl_s1, ...; none without sums
    QStringList sums;           // the summed fields, in the order of mirl_s0, mirl_s1, ...
    bool counted = false;       // the read of the page counted the set already: the totals alone
    quint64 ticket = 0;         // the read it belongs to
};

struct ListCount {
    bool ok = false;
    bool counted = false;      // `rows` holds the count
    bool totalsRead = false;   // `totals` holds the totals (or the list sums nothing)
    qint64 rows = 0;
    QHash<QString, QVariant> totals;
    QString error;
    quint64 ticket = 0;
};

class ListPager {
public:
    explicit ListPager(AdoConnBase& conn) : m_conn(conn) {}

    void setQuery(const PagedQuery& q);   // also resets filter, search and sort
    // The list's query, page size and summed columns.
    void setSpec(const ListSpec& spec);
    void setPageSize(int rows)
    {
        m_pageSize = rows > 0 ? rows : 100;
        m_lastPages = -1;
        changed();
    }
    void setSearch(const QStringList& fields, const QString& typed);
    // The same filter again (a re-read hands the screen's conditions over
    // anew) keeps the statements made.
    void setFilter(const ListFilter& f)
    {
        if (f == m_filter)
            return;
        m_lastPages = -1;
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
    // The count and totals, and the count alone, from statements of the
    // list's own (ListSpec::countStatement, countOnlyStatement).
    void setCountStatement(const std::function<Sql(const PagedQuery&)>& make,
                           const std::function<Sql(const PagedQuery&)>& countOnly = {})
    {
        m_countStatement = make;
        m_countOnlyStatement = countOnly;
        changed();
    }
    // Where a read at the page's place leaves its count or its totals to be
    // read elsewhere (ListCounter), `start` is handed their request before
    // the page's statement runs, so that they are read beside the page, not
    // after it: the count and totals where the page does not need the count,
    // the totals alone where it counts first (the last page). A read that
    // finds itself past the end, and so counts at once, moves its ticket on,
    // and a failed one puts it back: either leaves that request stale
    // (isCurrent()). Empty (a headless caller): nothing is started.
    void setCountStart(const std::function<void(const CountRequest&)>& start) { m_countStart = start; }

    // The one way to a page: reads page `page` (from 0) at its place in
    // the set as it stands now. The page next to the one on screen, where
    // nothing was written since that was read, comes from its edge with the
    // count and totals kept (keptCount()). Otherwise the count is read with
    // the page only where finding the page needs it: the last page
    // (kLastPage, or the last of the count before) is read backwards from
    // the end after a count, a page past the end (an empty read) shows the
    // new last page; else the count is left unknown (countKnown() false)
    // for countNow() or, read elsewhere, setCount(). False on a failed read,
    // which leaves the page on screen.
    bool readPage(int page);
    // The last read turned to the page next to the one before from its
    // edge: the set was the same, its count and totals (or the count under
    // way for it) stand.
    bool keptCount() const { return m_keptCount; }
    static constexpr int kLastPage = std::numeric_limits<int>::max();
    // Reads the count of the set on this connection now, and its totals.
    bool countNow();
    bool totalsNow();
    // Reads page `page`, its count and totals: what a headless caller shows.
    bool refresh(int page = 0) { return readPage(page) && (m_countKnown || countNow()) && (m_totalsKnown || totalsNow()); }
    bool goToPage(int page) { return refresh(page); }
    bool firstPage() { return refresh(0); }
    bool previousPage() { return refresh(std::max(m_page - 1, 0)); }
    bool nextPage() { return refresh(m_page + 1); }
    bool lastPage() { return refresh(kLastPage); }
    bool countKnown() const { return m_countKnown; }
    bool totalsKnown() const { return m_totalsKnown; }
    // The count and totals of the set read last that are still to be read,
    // to read on any connection (readCount, or its two parts).
    CountRequest countRequest() const;
    static ListCount readCount(AdoConnBase& conn, const CountRequest& request);
    static ListCount readCountPart(AdoConnBase& conn, const CountRequest& request);
    // With `count`, the count the totals statement reads beside them
    // (record_count) is taken as well, where it has one.
    static ListCount readTotalsPart(AdoConnBase& conn, const CountRequest& request, bool count = false);
    // Takes a count or totals of the set on screen; false, changing nothing,
    // for one asked before the last read (the filter, search, sort or rows
    // may have changed since) or a failed read (which the status then tells).
    bool setCount(const ListCount& count);
    bool isCurrent(const ListCount& count) const { return count.ticket == m_ticket; }
    bool isCurrent(const CountRequest& request) const { return request.ticket == m_ticket; }
    // Whether a page may follow the one on screen; without the count, a full
    // page may have one.
    bool hasNextPage() const;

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
    // The statement a read at page `page`'s place runs, counted from the
    // start (a benchmark shows its plan).
    Sql placedAt(int page) const { return placed(false, qint64(page) * m_pageSize); }
    // The whole order, ending with the key.
    QList<OrderTerm> order() const;

private:
    // The query with the filter, search and order, and the statements built
    // from it, are made once until one of them (or a period's key bounds)
    // changes.
    void changed();
    const PagedQuery& filtered() const;
    // The statement `name` of the cache, made by `make` when missing.
    Sql statement(const QString& name, const std::function<Sql()>& make) const;
    // The page's statement: the columns of the `limit` rows the filter keeps
    // from `offset` on, in the order (reversed: from the end backwards),
    // and past the edge `seek` where given.
    Sql pageSql(const PagedQuery& q, bool reversed, int limit, qint64 offset, const QString& seek = QString(),
                bool offsetBound = false, bool ownRows = false) const;
    // A page `offset` rows from its end picks its keys by walking the own
    // rows (PageShape::walksOwnRows).
    bool walksOwnRows(qint64 offset) const;
    // The rows of the list as its last count found them, to a page (0: none yet).
    qint64 listRows() const;
    // The statement of a page `offset` rows from the start (from the end
    // when `reversed`), its offset bound.
    Sql placed(bool reversed, qint64 offset) const;
    // readPage() at the page's place.
    bool readAt(int page);
    // Reads page `page` at its place; the last page of a count read in this
    // read (`counted`) may be read from the end, as may a page nearer the end
    // than the start.
    bool fetchAt(int page, bool counted);
    // The page next to the one on screen (`page` is one more or one less),
    // read from its edge: the rows after its last row (before its first),
    // false where it cannot be (no edge, or a read that does not hold what
    // the set as it stood holds there).
    bool turnFromEdge(int page);
    QString seekCondition(const QVector<QVariant>& edge, bool forward, bool nullsApart) const;
    // Whether NULLs of `t` come after its values in the direction of travel.
    bool nullsFollow(const OrderTerm& t, bool forward) const;
    // The place of each order term's value in the statement's columns
    // (orderColumns); -1 for a hidden one after them.
    const QList<int>& orderAt() const;
    // The catalogs the list's statements read ("dian", ...), which its change
    // mark covers.
    const QStringList& catalogsRead() const;
    // Shows the rows `sql` reads (from the end backwards when `reversed`),
    // with `tail`'s where `sql` gives less than a page, the last `keep` of
    // them where given, and keeps the page's edges.
    bool fetch(const Sql& sql, bool reversed, const Sql* tail = nullptr, int keep = -1);
    // The statements of the count and totals of the filtered set.
    CountRequest makeCountRequest() const;
    void readKeyBounds();
    // The first and the last page walk the key from a bound and test the
    // period row by row (pageSql) ...
    bool walksPeriod() const;
    // ... and, planning for no value, is planned once for every period.
    bool plansPeriodOnce() const;

    AdoConnBase& m_conn;
    PagedQuery m_query;
    int m_pageSize = 100;
    QString m_search;
    QStringList m_searchFields;
    ListFilter m_filter;
    // The bounds of the query's or the filter's period keys, read again at
    // every read of a page, with the rows the period holds then.
    ListFilter m_keyBounds;
    // The query's or the filter's own period condition, when its bounds were
    // read and nothing else narrows the list, so that it may be tested row
    // by row (PeriodKeys::test).
    QString m_periodTest;
    // The bounds of m_keyBounds out of the planner's sight (Bounds::condition).
    QString m_walkBounds;
    // The bounds of the query's spans (PagedQuery::spanKeys), read with
    // m_keyBounds: of the query, so a new filter keeps them.
    ListFilter m_spanBounds;
    QString m_sort;
    bool m_sortDesc = false;
    QStringList m_notNull;
    QList<QPair<QString, QString>> m_sums;
    std::function<Sql(const PagedQuery&)> m_countStatement, m_countOnlyStatement;
    std::function<void(const CountRequest&)> m_countStart;

    qint64 m_count = 0;
    int m_pages = 0;
    // The pages of the last count read, while the one of the page on screen
    // is still to come: whether a page asked for may be the last (-1: none).
    int m_lastPages = -1;
    bool m_countKnown = true;
    bool m_totalsKnown = true;
    bool m_countFailed = false;
    quint64 m_ticket = 0;  // moves on with every read
    int m_page = 0;
    QHash<QString, QVariant> m_totals;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_firstKey, m_lastKey;  // the order's values at the page's edges
    // The database's change mark taken before the page on screen was read,
    // with its count; none once the statements changed, or without a proof.
    std::optional<QByteArray> m_mark;
    bool m_keptCount = false;
    QString m_lastError;
    mutable std::optional<PagedQuery> m_filtered;
    mutable QList<OrderTerm> m_order;
    mutable std::optional<QList<int>> m_orderAt;
    mutable std::optional<QStringList> m_catalogs;
    mutable QHash<QString, Sql> m_statements;
};
