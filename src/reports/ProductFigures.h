#pragma once
// A report listing the products (b) with their row of a figures table (a:
// one row per account and product, such as the stock or the sales figures)
// and their category (c), paged by product.
#include "data/Paging.h"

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

// What a product needs to be listed in a list of its row of `table` ("dian.kucun
// a", tested by `test`) and its category.
QList<OwnRowNeed> needs(const QString& table, const QString& test = {});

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

}
