#pragma once
// The rows of one print table, read once and kept by the print view, so that
// a later hand-off that refills the table never changes an open view.
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PrintData {
    QStringList columns;
    QList<QStringList> rows;  // every value as text, as the screens handed it over

    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    QString value(int row, const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

namespace printdata {
// A table or column name the print database accepts from a screen: a plain
// identifier. Anything else is refused before it comes near a statement.
bool isIdentifier(const QString& name);
bool tableExists(CAdoConnPrint& conn, const QString& table);
// Reads the whole table; rows keep the order they were written in.
bool load(CAdoConnPrint& conn, const QString& table, PrintData* out, QString* error);
// Sorts by `column` (numbers as numbers) when the rows have that column.
void sortBy(PrintData& data, const QString& column);
}
