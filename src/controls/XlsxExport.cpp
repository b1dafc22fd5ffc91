/*
 * Streams query rows or ready texts into a workbook and picks the folder and name for such files.
 * begin() opens the book and writes the titles, addRow() turns values into text for addTexts(),
 * and finish() closes the book, which is what produces the file. The calls must come in that
 * order. An export given up before finish() is closed and deleted by the destructor, so
 * exportQuery() can simply return on an error.
 */
#include "controls/XlsxExport.h"

#include "app/MirlApp.h"
#include "data/Dialect.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include "controls/XlsxApi.h"

// Keeps the library's types out of the header. A non-null wb marks a book that is open and still
// has to be closed; a null ws makes addTexts() refuse rows.
struct XlsxExport::Book {
    const XlsxApi* x = nullptr;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_format* left = nullptr;
    QByteArray tmpdir;
};

XlsxExport::XlsxExport(QString path) : m_book(std::make_unique<Book>()), m_path(std::move(path)) {}

XlsxExport::~XlsxExport()
{
    if (m_book->wb) {  // not finished: drop the half-written book
        m_book->x->workbook_close(m_book->wb);
        QFile::remove(m_path);
    }
}

bool XlsxExport::begin(const QStringList& captions)
{
    m_book->x = XlsxApi::get(&m_error);
    if (!m_book->x)
        return false;
    const XlsxApi& x = *m_book->x;
    lxw_workbook_options opt{};
    opt.constant_memory = LXW_TRUE;
    // The options take a plain char pointer, so the bytes live in Book and not in a temporary.
    m_book->tmpdir = QFile::encodeName(QDir::tempPath());
    opt.tmpdir = m_book->tmpdir.data();
    m_book->wb = x.workbook_new_opt(QFile::encodeName(m_path).constData(), &opt);
    if (!m_book->wb) {
        m_error = QStringLiteral("无法创建文件\"%1\"!").arg(m_path);
        return false;
    }
    m_book->ws = x.workbook_add_worksheet(m_book->wb, "Sheet1");
    m_book->left = x.workbook_add_format(m_book->wb);
    x.format_set_align(m_book->left, LXW_ALIGN_LEFT);
    // Streaming writes the column widths before the rows: size them by the titles.
    for (int c = 0; c < captions.size(); ++c) {
        // The width counts encoded bytes, not characters: in a UTF-8 locale "单据编号" has 12 bytes
        // and gets width 16, while "金额" has 6 and gets the minimum of 10.
        const int w = std::max(10, int(captions[c].toLocal8Bit().size()) + 4);
        x.worksheet_set_column(m_book->ws, lxw_col_t(c), lxw_col_t(c), w, m_book->left);
    }
    // The titles take row 0, so m_row and rowsWritten() count them as well.
    m_row = 0;
    return addTexts(captions);
}

QString XlsxExport::cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: return dialect::timeText(v);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as "0.3".
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

bool XlsxExport::addRow(const QVariantList& values)
{
    QStringList t;
    t.reserve(values.size());
    for (const QVariant& v : values)
        t.append(cellText(v));
    return addTexts(t);
}

bool XlsxExport::addTexts(const QStringList& texts)
{
    if (!m_book->ws)
        return false;
    // m_row counts from 0, so LXW_ROW_MAX is the first index past the sheet; the title row uses up
    // one of the rows.
    if (m_row >= LXW_ROW_MAX) {
        m_error = QStringLiteral("导出的行数超过了EXCEL的上限!");
        return false;
    }
    for (int c = 0; c < texts.size(); ++c) {
        // A skipped cell still advances c, so later texts stay under their own titles.
        if (texts[c].isEmpty())
            continue;
        const QByteArray u = texts[c].toUtf8();
        const lxw_error e = m_book->x->worksheet_write_string(m_book->ws, lxw_row_t(m_row), lxw_col_t(c), u.constData(), m_book->left);
        if (e != LXW_NO_ERROR) {
            m_error = QString::fromUtf8(m_book->x->lxw_strerror(e));
            return false;
        }
    }
    ++m_row;
    return true;
}

bool XlsxExport::finish(QString* error)
{
    if (!m_book->wb) {
        if (error)
            *error = m_error;
        return false;
    }
    const lxw_error e = m_book->x->workbook_close(m_book->wb);
    // workbook_close() frees the book even when it fails. Clearing the pointers before the check
    // keeps the destructor from closing it a second time.
    m_book->wb = nullptr;
    m_book->ws = nullptr;
    if (e != LXW_NO_ERROR) {
        m_error = QStringLiteral("无法保存文件\"%1\": %2").arg(m_path, QString::fromUtf8(m_book->x->lxw_strerror(e)));
        QFile::remove(m_path);
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

QString exportFolder(const QString& name)
{
    // No separator is added after m_strDataRoot, so it has to end with its own.
    const QString dir = theApp.m_strDataRoot + QStringLiteral("JQT_RIR_Data/Data/") + name + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

QString exportFilePath(const QString& folderName)
{
    const QString dir = exportFolder(folderName);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString path = dir + stamp + QStringLiteral(".xlsx");
    // The first name has no suffix and the count starts at 2: 20240501093000.xlsx, then
    // 20240501093000-2.xlsx.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir + stamp + QStringLiteral("-%1.xlsx").arg(n);
    return path;
}

bool exportQuery(AdoConnBase& conn, const Sql& sql, const QList<ExportColumn>& columns, const QString& path,
                 QString* error)
{
    XlsxExport x(path);
    QStringList captions;
    for (const ExportColumn& c : columns)
        captions.append(c.caption);
    if (!x.begin(captions)) {
        if (error)
            *error = x.error();
        return false;
    }
    // Column positions are looked up by name once, on the first row. A field the query lacks gets
    // -1 and leaves its cells empty. A query without rows gives a book with titles only.
    QList<int> index;
    bool ok = true;
    const bool ran = conn.ForEach(sql, [&](const QSqlRecord& r) {
        if (index.isEmpty())
            for (const ExportColumn& c : columns)
                index.append(r.indexOf(c.field));
        QVariantList values;
        values.reserve(columns.size());
        for (int i : index)
            values.append(i < 0 ? QVariant() : r.value(i));
        ok = x.addRow(values);
        return ok;
    });
    if (!ran || !ok) {
        // If the query itself ran, the failure came from writing the row, so the export holds the
        // message; otherwise the connection does.
        if (error)
            *error = ran ? x.error() : conn.lastError();
        return false;  // the destructor removes the partial file
    }
    return x.finish(error);
}
