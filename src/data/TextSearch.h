#pragma once
// The "contains" search of typed text over some text columns: one place that
// writes it, so that every list and picker gives the same rows and gets the
// index that serves the columns where one does.
//
//     q.where += " AND (" + textsearch::containsAny(engine, {"a.spming", "a.pinyin"}, typed, q.from, bind) + ")";
//
// The rows are always exactly those of "column LIKE '%typed%'" with %, _ and
// \ escaped and blanks standing for anything between (dialect::containsPattern).
//
// Which index answers (see data/schema/PieceIndex.h and TextIndex.h):
//   - one piece of one or two characters: the piece index, exactly and on its
//     own, when every column is one of its table's pieceSearch columns;
//   - a piece of three characters or more: the trigram index (on SQLite the
//     FTS5 table narrows the rows and the LIKE test on them stays; PostgreSQL
//     takes its GIN index for the ILIKE itself);
//   - anything else: the LIKE test on every row.
// A list's count of one piece of three or four characters over all the
// piece index's columns reads the piece counts (one row) instead.
#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace textsearch {

// Gives the placeholder (":name") that binds a value.
using Binder = std::function<QString(const QVariant&)>;

// A search, as a condition on the rows and, where an index gives the
// candidate rows' keys in key order, as that index: a page may then walk the
// index in key order and stop after a page of rows, and a count may read the
// index alone when it holds exactly the account's matches.
struct Match {
    QString condition;  // the exact condition on the rows, without outer parentheses

    QString keysFrom;    // "dian.shangpin_zi mirl_z": the index, under its own alias
    QString keysWhere;   // its condition: the account's candidates for the text
    QString keysColumn;  // the row key it holds, "mirl_z.spid"
    QString rowKey;      // the key of the searched table it stands for, "a.spid" (also with `counted`)
    // What a candidate row must still meet to match; empty when the index's
    // rows are exactly the account's matches (and so count them on their own).
    QString recheck;
    // A count of the matches from the index alone, exact for the rows of
    // every account (SQLite's trigram table for one piece without case): the
    // account's own count where no other account has rows in the table.
    QString indexCount;
    // The account's count of the matches from the piece counts, exact on its
    // own: a scalar expression. The count of the rows of the searched table
    // (rowKey's alias) filtered by the search alone.
    QString counted;
    // The best plan depends on how often the text occurs (PostgreSQL's
    // trigram index or a walk of the key): statements plan for their values.
    bool planForValues = false;

    bool hasKeys() const { return !keysFrom.isEmpty(); }
    bool keysExact() const { return hasKeys() && recheck.isEmpty(); }
};

// "Any of `exprs` contains `typed`". `from` is the FROM clause of the query
// ("dian.shangpin a LEFT JOIN ..."): the indexes of a table of it serve the
// search when every expression is a searched column of that table ("a.spming").
Match match(Engine engine, const QStringList& exprs, const QString& typed, const QString& from, const Binder& bind);
// The condition alone, without outer parentheses.
QString containsAny(Engine engine, const QStringList& exprs, const QString& typed, const QString& from,
                    const Binder& bind);

// The literal pieces of the typed text in the pattern: split at blanks.
QStringList pieces(const QString& typed);
}
