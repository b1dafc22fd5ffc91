#pragma once
// Writes a minimal Excel 97-2003 workbook (BIFF8 in a compound file) with one
// sheet of text and number cells, so that tests can make `.xls` fixtures.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace biff {
// Each cell: a QString becomes a text cell, a double or int a number cell,
// an invalid QVariant no cell at all.
bool writeXls(const QString& path, const QString& sheetName, const QList<QVariantList>& rows);
}
