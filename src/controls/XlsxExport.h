#pragma once
// Writes rows into a new `.xlsx` workbook, one row at a time: the file is
// streamed (constant memory), so an export of a million rows holds one row.
// Every cell is text, left aligned; NULL gives an empty cell. Row 1 holds the
// column titles.
//
//     XlsxExport x(exportFilePath(QStringLiteral("导出单据草稿")));
//     x.begin({"单据编号", "金额"});  x.addRow({"XS-001", "12.50"});  x.finish(&error);
//
// or in one call from a query:
//
//     exportQuery(m_conn, sql, {{"bianhao", "单据编号"}, {"jine", "金额"}}, path, &error);
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct ExportColumn {
    QString field;    // column of the query (by name)
    QString caption;  // title in row 1
};

class XlsxExport {
public:
    explicit XlsxExport(QString path);
    ~XlsxExport();
    XlsxExport(const XlsxExport&) = delete;
    XlsxExport& operator=(const XlsxExport&) = delete;

    bool begin(const QStringList& captions);
    bool addRow(const QVariantList& values);  // NULL or empty -> empty cell
    bool addTexts(const QStringList& texts);
    bool finish(QString* error);  // closes and writes the file
    qint64 rowsWritten() const { return m_row; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    // A value as the export writes it: times "yyyy-MM-dd HH:mm:ss", numbers without exponent noise.
    static QString cellText(const QVariant& v);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
    QString m_path;
    QString m_error;
    qint64 m_row = 0;
};

// The export folder ".../JQT_RIR_Data/Data/<name>/", created when missing.
QString exportFolder(const QString& name);
// A new file in that folder named by the local time, "%Y%m%d%H%M%S.xlsx"
// (a second export within the same second gets "-2", "-3" ...).
QString exportFilePath(const QString& folderName);

// Streams the rows of `sql` into `path`; the columns are taken by name in the given order.
bool exportQuery(AdoConnBase& conn, const Sql& sql, const QList<ExportColumn>& columns, const QString& path,
                 QString* error);
