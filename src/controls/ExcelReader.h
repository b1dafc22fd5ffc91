#pragma once
// Reads the rows of one sheet of an Excel workbook as text: `.xlsx` (zip of
// XML parts) and `.xls` (BIFF8). The first row holds the column names; every
// cell is text, numbers as they are stored, an empty cell as the empty text.
// The kind of file is told by its content, not by its name.
#include <QList>
#include <QString>
#include <QStringList>

struct ExcelSheet {
    QString name;          // the sheet's name ("Sheet1")
    QStringList columns;   // texts of the first row; a blank heading reads "F<n>"
    QList<QStringList> rows;  // the rows below it, each as long as `columns`
};

namespace excel {

// The sheet named `sheet`, or the first sheet when `sheet` is empty.
// False with a message in *error for a missing, unreadable or foreign file.
bool readSheet(const QString& path, ExcelSheet* out, QString* error, const QString& sheet = QString());

// The message shown for a file that is not an Excel workbook.
QString notAWorkbookText(const QString& path);
}
