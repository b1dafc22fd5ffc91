#pragma once
// Paging of long lists: one page of the joined, filtered, ordered result, and
// the count (with the list's totals) of exactly the same set. The order always
// ends with the key so that no row sits on two pages or none.
#include "data/AdoConn.h"
#include "data/KeyBounds.h"
#include "data/Recordset.h"
#include "data/TextSearch.h"

#include <QString>
#include <QStringList>

struct OrderTerm {
    QString expr;
    bool descending = false;
};

// Splits an order clause into its terms ("a.ming DESC, a.id" -> two terms).
QList<OrderTerm> parseOrder(const QString& orderBy);
// The terms as an order clause, each direction turned round when `reversed`.
QString orderText(const QList<OrderTerm>& terms, bool reversed);

// For each term of the order, the place of its expression in the select list
// ("a.lsid" in "a.lsid, a.bianhao, ..."), or -1 when the list does not show it.
QList<int> orderColumns(const QString& columns, const QList<OrderTerm>& order);

// The terms a condition joins by AND at its top level, brackets around a
// term or the whole taken off (and the terms inside them taken apart), each
// without its spaces: "(a.userid=:userid AND (a.kucun<=:bj))" gives
// "a.userid=:userid" and "a.kucun<=:bj". Two conditions with the same terms
// select the same rows.
QStringList andTerms(const QString& condition);

// How a page that walks the own rows (PageShape::walksOwnRows) sets apart
// the own rows the list leaves out, before it walks past them.
enum class OwnRowsApart {
    // Each own row looked up in the list's whole join: the one way where
    // the query names no needs (PagedQuery::ownNeeds).
    EachLookedUp,
    // SQLite: the own rows without a row of a keyed need as the difference
    // of the two tables' key indexes, merged in key order; those without a
    // row of another need (a category) as the own rows between that table's
    // values, found by the own rows' index of the column that names it.
    Merged,
    // PostgreSQL: the own rows outer-joined to every need at once, hashed,
    // those that miss one kept.
    LeftJoined,
    // PostgreSQL: one anti join a need, each hashed apart.
    AntiJoined,
};

// The cheapest way to set apart the own rows a list of `rows` leaves out on
// `engine` (measured: bench_listplaces).
OwnRowsApart ownRowsApart(Engine engine, qint64 rows);

// What a page statement reads besides the query itself.
struct PageShape {
    QList<OrderTerm> order;  // the whole order, ending with the key
    QString seek;            // a condition on the order's values (the edge of the page on screen)
    bool reversed = false;   // read the order backwards (the rows come last row first)
    int limit = 100;
    qint64 offset = 0;
    // A page past the second in an order of `ownRows`' own columns picks its
    // keys by walking that table's index of the order alone, passing over
    // the rows the list leaves out, which it sets apart first
    // (PagedQuery::ownRows): cheaper deep in a long list than testing each
    // row passed over, dearer near its start.
    bool walksOwnRows = false;
    OwnRowsApart apart = OwnRowsApart::EachLookedUp;
    // The offset stands in the text as the placeholder :lf_offset, which the
    // caller binds, so that one statement (and one plan) serves every page
    // read the same way; `offset` still says which way that is.
    bool offsetBound = false;
    // A page past the second is found by its keys before its rows are read:
    // the rows skipped are passed over in the order's index (their keys and
    // order values alone), and only the page's own rows are read whole and
    // joined, so a page deep in the list costs what walking that index costs.
    bool keysFirst = false;
    // The values of the order's terms that the select list does not show, as
    // the last columns (mirl_o0, mirl_o1, ..., see orderColumns): the edges
    // of the page, which the next turn may seek from.
    bool orderValues = false;
    // SQLite joins the names in the order it walks the list's own table: a
    // page ordered by the key alone joins them row by row as it goes and
    // needs no second sort; PostgreSQL keeps the order of a page picked first.
    Engine engine = Engine::SQLite;
};

// A row that an own row of a list needs to be listed (PagedQuery::ownNeeds):
// a row of `table` whose `column` equals the own row's `ownColumn` and that
// meets `test`. A need by the own key ("dian.kucun a" by "a.spid") has at
// most one such row an own row; a need by another column ("dian.lei c" by
// "c.leiid" for "leiid") is of a small table keyed by that column, whose
// values the own rows' index on the column is searched between.
struct OwnRowNeed {
    QString table;      // "dian.kucun a"
    QString column;     // "a.spid"
    QString ownColumn;  // "spid"
    // What else that row meets, in the list's joins or its `where`
    // ("a.ckid=:ckid", "a.kucun<=:baojing"); empty: nothing.
    QString test;
};

// The keys of the page being read, inside PagedQuery::pageFrom.
inline const QString kPageKeys = QStringLiteral("(SELECT mirl_k FROM mirl_page)");

struct PagedQuery {
    QString columns;     // "a.spid, a.ming, isnull(k.kucun,0) as kucun"
    QString from;        // "dian.shangpin a LEFT JOIN dian.kucun k ON k.userid=a.userid AND k.spid=a.spid"
    QString where;       // "a.userid=:userid AND ..." (the whole filter but the search)
    QString orderBy;     // "a.bianhao" (the key is appended when missing)
    QString key;         // "a.spid"
    // A column of an inner-joined table equal to `key` on every row ("a.spid"
    // beside "b.spid"): a page's seek bounds it as well, since PostgreSQL
    // carries an equality across a join but not a range, and would otherwise
    // walk that table's index from the account's first row to the edge.
    QString keyCopy;
    // The key is an integer column whose page turns PostgreSQL plans once:
    // a turn writes the edge's value out of the planner's sight
    // (dialect::outOfPlannerSight), so that the turn's plan does not depend
    // on where the edge lies. With the value in sight, every turn near the
    // start of a long list costs less planned for its value, and the server
    // plans it afresh each time (0.3-0.7 ms, as much as reading the page)
    // instead of keeping one plan. Turns of a list planned for its values or
    // searched keep the value in sight.
    bool turnsPlannedOnce = false;
    QString totals;      // extra aggregates for the count, "sum(k.kucun) as kucunj"
    // The count and totals read `countFrom` instead of `from` ("dian.shangpin a")
    // unless the filter or the totals name one of `outerAliases` ("k"): those
    // are every table `from` adds to it, each outer-joined on a unique key, so
    // dropping them neither adds nor removes a row. `countFrom` may also be
    // the same rows as `from` joined in another order (no `outerAliases`),
    // where counting is cheaper led by another table than paging is.
    QString countFrom;
    QStringList outerAliases;
    // `countFrom` with the outer joins of `outerAliases`, led as `countFrom`
    // is: what the count reads where the filter, the search or the totals
    // name one of them. Empty: `from`.
    QString countFromJoined;
    // The FROM of a page whose keys are picked first: `from` with the passes
    // that read the rows of every key (a grouped sum of each product's
    // movements, each customer's lines) narrowed to the page's keys, which
    // it names as kPageKeys. A page ordered by the key alone picks its keys
    // from `countFrom` and reads `pageFrom` for them, so that its figures
    // are summed for its own keys alone; as does a page in an order that
    // `pickFrom` (or `countFrom`) serves. An order by a figure, the count and
    // the export read `from`, which must give the same rows and figures.
    QString pageFrom;
    // The rows that decide which rows a page holds, and in what order: `from`
    // without the joins that only add figures or names to each row (outer
    // joins on a unique key). A page past the second picks its keys from it
    // (its keys by OFFSET, passed over by the index of the order), where
    // neither the filter, the search nor the order names a table it leaves
    // out. Empty: `countFrom` where `outerAliases` names what it leaves out.
    // A page ordered by the key alone picks its own keys from it too, where
    // it is given.
    QString pickFrom;
    // The table whose rows the listed rows are, at most one listed row each
    // ("dian.shangpin b" of the lists of product figures: every join finds
    // at most one row for a product, and some find none), with its account
    // column `userid`, and its key in the list (`ownKey`, "b.spid").
    // A page may then pick its keys by walking that table's index of the
    // order (PageShape::walksOwnRows). Only for a list that leaves out few
    // of them: PostgreSQL tests the rows set apart one by one where it
    // expects many.
    QString ownRows;
    QString ownKey;
    // What an own row needs to be listed, all of it: the rows of other
    // tables that the list's joins require of it, and the tests of its
    // `where` beyond the account (each a term of some need's test). With
    // them a walk sets the rows left out apart by the engine's cheapest way
    // (OwnRowsApart); without them, or with a `where` they do not cover
    // (a screen's condition, a search), each own row is looked up.
    QList<OwnRowNeed> ownNeeds;
    // The needs decide every own row the filter and the search leave out.
    bool ownNeedsDecide() const;
    // The list's "contains" search (textsearch::match), which holds besides
    // `where`. Where its index gives the candidates' keys in key order, a page
    // walks the index and stops after a page; a count of exactly the account's
    // matches reads the index alone.
    textsearch::Match search;
    // A test of the list's own rows that `where` also holds and that no index
    // can serve ("a.hong<>2"): with nothing else but the account in the
    // filter, a page ordered by the key still walks the key (PageShape).
    QString rowTest;
    // The filter holds a search of its own whose plan depends on its text
    // (find::FilterSql): the statements plan for their values (Sql::planForValues).
    bool planForValues = false;
    // The list's own period, whose rows' keys bound `key` (ListPager::refresh).
    std::optional<keybounds::PeriodKeys> periodKeys{};
    // Spans of another table's rows that `from` and `pageFrom` read by their
    // keys (a report's partial months), named there as :<prefix>_lo and
    // :<prefix>_hi, which the query binds to the widest bounds (the pieces
    // keep their time condition, so a statement run without a pager is
    // still right); the pager reads their bounds each time it reads the
    // list from its start and binds those instead. `column` and `test` are
    // not used.
    QList<keybounds::PeriodKeys> spanKeys{};
    QList<QPair<QString, QVariant>> binds;  // values of the filter's placeholders

    PagedQuery& bind(const QString& name, const QVariant& v)
    {
        binds.append({name, v});
        return *this;
    }

    // The whole filter: `where` and the search's condition.
    QString filter() const;
    // `text` with the query's bound values, planned for them when the
    // filter or the search asks it (a list's own count statement, an export).
    Sql statement(const QString& text) const;
    Sql pageSql(int pageIndex, int pageSize, Engine engine) const;
    Sql page(const PageShape& shape) const;
    // First column "record_count", then the totals; counted the cheapest way
    // on `engine`.
    Sql countSql(Engine engine = Engine::PostgreSQL) const;
    // The FROM of countSql(): `countFrom` when the filter and totals allow it,
    // else `countFromJoined` or `from`.
    QString countingFrom() const;
    // The alias of `countFrom` ("a") when a page may pick its rows from that
    // one table first and join the rest of `from` to those rows alone: `from`
    // is `countFrom` followed by joins, and neither the filter nor `orderBy`
    // names one of `outerAliases`. Empty when the page must read the joins.
    QString pageTableAlias() const;
    // A page of `shape` reads `pageFrom` for the keys it picks first.
    bool picksKeysFirst(const PageShape& shape) const;
    // What a page in `order` past the second picks its keys from: `pickFrom`
    // or `countFrom`, or empty where it must read `from`.
    QString pickingFrom(const QList<OrderTerm>& order) const;
};

struct PageInfo {
    qint64 rows = 0;
    int pages = 0;
    int pageSize = 100;
    static PageInfo of(qint64 rows, int pageSize);
};

CRecordset fetchPage(AdoConnBase& conn, const PagedQuery& q, int pageIndex, int pageSize);
CRecordset fetchTotals(AdoConnBase& conn, const PagedQuery& q);
