#pragma once
// The product entry of the document screens and the counter: the products
// whose name, pinyin, code, item number or specification hold the typed
// text (blanks stand for anything between), through the products' text
// search that serves the picker. A screen reads at most two to decide: one
// goes onto a line at once, more open the picker.
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace doc {
// `fields`: the product's texts searched (all five when empty).
QList<qint64> findProducts(CAdoConn& conn, const QString& typed, int limit = 2, const QStringList& fields = {});
// The account's first products, whatever their texts: what an empty entry matches.
QList<qint64> everyProduct(CAdoConn& conn, int limit = 2);
// What Enter in a product entry finds: up to two products whose texts hold
// `typed`; for an empty entry two of every product when there are two or
// more (the pick list then shows them all), none otherwise.
QList<qint64> entryMatches(CAdoConn& conn, const QString& typed, const QStringList& fields = {});
}
