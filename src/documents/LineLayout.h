#pragma once
// Where a kind keeps the rows of a document and how to find the rows of one
// document in one state. Which columns a table has is read from the schema
// description, so no statement names a column its table lacks (a `lei` on a
// table that holds one kind, a `guozang` on lines whose state is kept by
// their header).
#include "data/Sql.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace doc {

struct DocKind;

// One line table of a kind.
struct LineTable {
    QString table;  // "djjintui"
    QString key;    // its identity column, "djjtid"
    int list = 0;   // the document's list it holds: 0 the lines, 1 the second list
};

// Whether the store table has that column (false for an unknown table).
bool tableHas(const QString& table, const QString& column);
// The identity column of a store table.
QString tableKey(const QString& table);

// A WHERE fragment with its values. Column names are qualified with the
// alias given when the filter was made.
struct RowFilter {
    QString text;
    QList<QPair<QString, QVariant>> binds;
    Sql& applyTo(Sql& sql) const;
    // "SELECT ... FROM dian.t a WHERE " + text, bound.
    Sql where(const QString& head) const;
};

// The rows of document `number` in `state` of one of the kind's tables (a
// line table or its header table): by number, by kind where the table holds
// several kinds, and by state where the table or the kind's header keeps one.
// Tables that keep no state at all (orders, top-ups) match by number alone.
RowFilter documentRows(const DocKind& kind, const QString& table, const QString& number, const QString& state,
                       const QString& alias = QString());

// Where the state of a table's rows is kept: on the rows themselves, on the
// kind's header row of the same number, or nowhere.
enum class StateHolder { Rows, Header, None };
StateHolder stateHolder(const DocKind& kind, const QString& table);

// The values of `candidates` whose columns the table has. The kind's own
// columns (`required`) must all exist: a missing one is a fault reported
// through *error, never dropped.
QVariantMap fitRow(const QString& table, const QVariantMap& candidates, const QVariantMap& required, QString* error);
}
