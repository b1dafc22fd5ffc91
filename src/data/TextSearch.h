#pragma once
// The "contains" search of typed text over some text columns: one place that
// writes it, so that every list and picker gives the same rows and gets the
// trigram index where one serves the columns (data/schema/TextIndex.h).
//
//     q.where += " AND (" + textsearch::containsAny(engine, {"a.spming", "a.pinyin"}, typed, q.from, bind) + ")";
//
// The rows are always exactly those of "column LIKE '%typed%'" with %, _ and
// \ escaped and blanks standing for anything between (dialect::containsPattern).
#include "data/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace textsearch {

// Gives the placeholder (":name") that binds a value.
using Binder = std::function<QString(const QVariant&)>;

// "Any of `exprs` contains `typed`", without outer parentheses. `from` is the
// FROM clause of the query ("dian.shangpin a LEFT JOIN ..."). On SQLite, when
// every expression is a searched column of one text-indexed table of it
// ("a.spming") and the typed text has a piece of three characters or more,
// the rows are first narrowed through the trigram index; the LIKE test on
// them stays, so the result is the same.
QString containsAny(Engine engine, const QStringList& exprs, const QString& typed, const QString& from,
                    const Binder& bind);

// The literal pieces of the typed text in the pattern: split at blanks.
QStringList pieces(const QString& typed);
}
