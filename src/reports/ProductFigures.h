#pragma once
// A report listing the products (b) with their row of a figures table (a:
// one row per account and product, such as the stock or the sales figures)
// and their category (c), paged by product.
#include "data/Paging.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace productfigures {

struct Joins {
    // Led by the products, so that their own indexes serve the order, the
    // search and the category tree; the unary plus keeps SQLite from driving
    // the statement from the small category table.
    QString listed;
    // The same rows led by the figures rows, for SQLite's count and totals.
    QString counted;
    // What a product needs to be listed: its figures row and its category
    // (PagedQuery::ownNeeds).
    QList<OwnRowNeed> needs;
};

// `table` ("dian.spxs"); `on` narrows its rows to one per product
// (" AND a.did=:did").
Joins joins(const char* table, const QString& on = {});

// Outer joins on a unique key that add figures to a row and never a row
// (one warehouse's row of each product), written onto the products (b) for
// the listed join and onto the figures rows (a) for the counted one.
struct Outer {
    QString onListed, onCounted;
    QStringList aliases;
};

// Filters `q` on the account. On SQLite the count and totals read `counted`:
// with the account bound, not a literal, SQLite would walk a product index
// and look every figures row up out of order (5 s against under 1 s at
// 1,000,000 products); tested on the figures rows alone, it reads them in
// their own order and finds each product by its key; a page picks its keys
// from the listed join (`from` as set before, PagedQuery::pickFrom). A category or search on
// the products still leads from their indexes. PostgreSQL plans the listed
// join well as it is (led by the figures it takes twice as long), so its
// `countFrom` stays as the caller set it. The count leaves `outer` (which
// `q.from` holds) out unless the filter, search or totals name it, and so do
// a page's keys unless its order does.
void filterAccount(PagedQuery& q, const Joins& joins, const Outer& outer = {});

// The count and totals of such a list read from its figures rows as a whole,
// less those it leaves out: the rows of missing products (the figures
// rows' and the products' key indexes merged) and of products of no
// category (found from the categories, between their keys in the products'
// index by category). On SQLite that reads the rows alone, not each joined
// to its product and category, in half the time (StockStatus.cpp).
struct RowsCount {
    QString figures;  // the figures table, one row per product at most ("dian.kucun")
    // The list's own filter ("a.userid=:userid"): a filter that narrows the
    // list further (a search, a category, a find) names its products, and
    // the list then counts its rows joined.
    QString accountOnly;
    // The totals: "name" -> column of `summed` (alias d), summed over the
    // listed products' rows of it; `summed` empty: the figures rows.
    QList<QPair<QString, QString>> sums;
    QString summed;    // rows keyed by product beside the figures ("dian.ckkucun")
    QString summedOn;  // what narrows them to one a product (" AND d.ckid=:ckid")
};

// The count ("record_count"), and with `totals` the totals by name, of
// `filtered`'s set, read so; empty where the filter is more than the
// account (ListSpec::countStatement, countOnlyStatement).
Sql rowsCount(const PagedQuery& filtered, const RowsCount& rows, bool totals);

}
