/*
 * Reads one worksheet of an Excel file into a heading row and rows of text. readSheet() looks at
 * the first bytes of the file and hands it to the XML-based reader or to the FreeXL one. Both
 * collect a grid of strings, in which a cell's position is its row and column in the sheet, and
 * pass it to finish(), which squares the grid and splits off the headings. Errors travel back as a
 * message for the user along with false.
 */
#include "controls/ExcelReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace excel {

QString notAWorkbookText(const QString& path)
{
    return QStringLiteral("文件\"%1\"不是有效的EXCEL文件,无法读取!").arg(QFileInfo(path).fileName());
}

namespace {

enum class Kind { Xlsx, Xls, Other };

// The content decides, not the extension: a zip-based workbook saved under an .xls name still goes
// to the .xlsx reader. A file that cannot be opened counts as Other.
Kind kindOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Other;
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return Kind::Xls;
    return Kind::Other;
}

// Names the columns as the old text driver did: blank headings become F<n>.
void finish(ExcelSheet* out, QList<QStringList> grid)
{
    // The width is measured over the whole grid before trailing blank rows are dropped, so a long
    // row of empty cells at the end still widens the table.
    int width = 0;
    for (const QStringList& r : grid)
        width = std::max(width, int(r.size()));
    // Trailing rows without any text are not part of the data.
    while (!grid.isEmpty()) {
        const QStringList& last = grid.last();
        if (std::any_of(last.begin(), last.end(), [](const QString& s) { return !s.isEmpty(); }))
            break;
        grid.removeLast();
    }
    out->columns.clear();
    out->rows.clear();
    // A sheet without text ends here with no columns and no rows; that is not an error.
    if (grid.isEmpty())
        return;
    // Short rows are filled up so that columns and rows have equal length, which lets a caller
    // index or bind them by column without checking.
    for (QStringList& r : grid)
        while (r.size() < width)
            r.append(QString());
    // The first row becomes the headings even if it is blank. "Name", "", "Price" gives "Name",
    // "F2", "Price"; a heading of spaces alone is replaced as well.
    out->columns = grid.takeFirst();
    for (int c = 0; c < out->columns.size(); ++c)
        if (out->columns[c].trimmed().isEmpty())
            out->columns[c] = QStringLiteral("F%1").arg(c + 1);
    out->rows = std::move(grid);
}

// ---- .xlsx ----

bool readPart(QuaZip& zip, const QString& name, QByteArray* data)
{
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *data = f.readAll();
    // The zip checksum is verified on closing, so the error state is asked for after close();
    // asked earlier, it could miss damaged data.
    f.close();
    return f.getZipError() == UNZ_OK;
}

// "BC12" -> 54 (zero-based column), -1 when the reference has no letters.
int columnOfRef(QStringView ref)
{
    // The letters are digits of base 26 running from 1 to 26: for "BC12", B gives 2, C gives
    // 2*26+3 = 55, the "1" stops the loop, and 55-1 is 54. "A1" gives 0.
    int col = 0;
    int letters = 0;
    for (QChar ch : ref) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        col = col * 26 + (ch.unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? col - 1 : -1;
}

// Text of an <si> or <is> element: every <t> outside phonetic runs.
QString stringItem(QXmlStreamReader& x)
{
    // The element's name is copied because x.name() changes as the reader moves. The loop stops on
    // the matching end tag, so the caller goes on right after the item. Text split into several
    // formatted runs is joined.
    const QString end = x.name().toString();
    QString text;
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (x.name() == QLatin1String("t") && !phonetic)
                text += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh"))
                --phonetic;
            else if (x.name() == end)
                break;
        }
    }
    return text;
}

// Cells refer to these strings by position, so an item without text must still be appended or the
// later ones would shift.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            out.append(stringItem(x));
    }
    return out;
}

// The sheet part named `wanted` (first when empty) and its name.
bool findSheetPart(QuaZip& zip, const QString& wanted, QString* part, QString* sheetName)
{
    // Two steps lead to the sheet: the workbook part gives its name and a relationship id, and the
    // relationships part turns that id into the path of the sheet's XML.
    QByteArray workbook, rels;
    if (!readPart(zip, QStringLiteral("xl/workbook.xml"), &workbook))
        return false;
    QString relId;
    QXmlStreamReader wx(workbook);
    while (!wx.atEnd()) {
        wx.readNext();
        if (wx.isStartElement() && wx.name() == QLatin1String("sheet")) {
            const QString name = wx.attributes().value(QLatin1String("name")).toString();
            if (wanted.isEmpty() || name.compare(wanted, Qt::CaseInsensitive) == 0) {
                *sheetName = name;
                for (const QXmlStreamAttribute& a : wx.attributes())
                    if (a.name() == QLatin1String("id") && a.prefix() == QLatin1String("r"))
                        relId = a.value().toString();
                if (relId.isEmpty())  // prefix spelt otherwise
                    for (const QXmlStreamAttribute& a : wx.attributes())
                        if (a.name() == QLatin1String("id"))
                            relId = a.value().toString();
                break;
            }
        }
    }
    if (relId.isEmpty())
        return false;
    if (!readPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels))
        return false;
    QXmlStreamReader rx(rels);
    while (!rx.atEnd()) {
        rx.readNext();
        if (rx.isStartElement() && rx.name() == QLatin1String("Relationship")
            && rx.attributes().value(QLatin1String("Id")) == relId) {
            QString target = rx.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the root of the package, others from the
            // xl folder: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/')))
                *part = target.mid(1);
            else
                *part = QStringLiteral("xl/") + target;
            return true;
        }
    }
    return false;
}

bool readXlsx(const QString& path, const QString& wanted, ExcelSheet* out, QString* error)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = notAWorkbookText(path);
        return false;
    }
    QString part;
    if (!findSheetPart(zip, wanted, &part, &out->name)) {
        *error = wanted.isEmpty() ? notAWorkbookText(path)
                                  : QStringLiteral("EXCEL文件中没有名为\"%1\"的工作表!").arg(wanted);
        return false;
    }
    QByteArray sst, sheetXml;
    QStringList strings;
    // A workbook holding just numbers or inline text may lack this part, so its absence is no
    // error and the list stays empty.
    if (readPart(zip, QStringLiteral("xl/sharedStrings.xml"), &sst))
        strings = sharedStrings(sst);
    if (!readPart(zip, part, &sheetXml)) {
        *error = notAWorkbookText(path);
        return false;
    }
    QList<QStringList> grid;
    QXmlStreamReader x(sheetXml);
    QStringList* row = nullptr;
    int nextCol = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();  // 1-based, may be absent
            // Blank rows may be left out of the XML. With two rows read and r="5" next, the grid
            // grows to five and index 4 is filled, so rows 3 and 4 stay as empty rows. A row
            // without a number follows the last one.
            const int index = r > 0 ? r - 1 : int(grid.size());
            while (grid.size() <= index)
                grid.append(QStringList());
            // The pointer holds until the grid grows again, which happens at the next row element,
            // where it is set anew.
            row = &grid[index];
            nextCol = 0;
        } else if (x.name() == QLatin1String("c") && row) {
            const QXmlStreamAttributes a = x.attributes();
            int col = columnOfRef(a.value(QLatin1String("r")));
            // A cell without a reference stands right after the previous one; nextCol is reset at
            // the start of a row.
            if (col < 0)
                col = nextCol;
            nextCol = col + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            // Reads on to the cell's end tag. A formula's own text is passed over, and the result
            // stored in <v> is taken.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("c"))
                    break;
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                    // For type "s" the value is an index into the shared strings; one outside the
                    // list gives an empty cell. Other types keep the text of <v> as stored.
                    if (type == QLatin1String("s")) {
                        const int i = value.toInt();
                        value = i >= 0 && i < strings.size() ? strings[i] : QString();
                    }
                } else if (x.name() == QLatin1String("is")) {
                    value = stringItem(x);
                }
            }
            // Skipped cells become empty strings: if C1 follows A1, column 1 is filled before
            // column 2 is written.
            while (row->size() <= col)
                row->append(QString());
            (*row)[col] = value;
        }
    }
    // Broken or cut-off XML also ends the loops above, so this check keeps a half-read sheet from
    // passing as complete.
    if (x.hasError()) {
        *error = notAWorkbookText(path);
        return false;
    }
    finish(out, std::move(grid));
    return true;
}

// ---- .xls ----

// As a cell shows a general number: up to 15 significant digits.
QString numberText(double d) { return QString::number(d, 'g', 15); }

bool readXls(const QString& path, const QString& wanted, ExcelSheet* out, QString* error)
{
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        // A failed open may already have set the handle, and Closer does not exist yet, so it is
        // released here.
        if (h)
            freexl_close(h);
        *error = notAWorkbookText(path);
        return false;
    }
    // Closes the workbook on each return below, so the error paths need no call of their own.
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{h};
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        *error = notAWorkbookText(path);
        return false;
    }
    // Without a wanted name the first sheet is chosen at once; otherwise -1 stands for not found
    // yet, and the loop compares names without case.
    int index = wanted.isEmpty() ? 0 : -1;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, i, &name) != FREEXL_OK)
            continue;
        const QString n = QString::fromUtf8(name);
        if (i == index || (index < 0 && n.compare(wanted, Qt::CaseInsensitive) == 0)) {
            index = i;
            out->name = n;
            break;
        }
    }
    if (index < 0) {
        *error = QStringLiteral("EXCEL文件中没有名为\"%1\"的工作表!").arg(wanted);
        return false;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    // FreeXL takes dimensions and cell values from the active worksheet, so the selection must
    // come before both.
    if (freexl_select_active_worksheet(h, quint16(index)) != FREEXL_OK
        || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) {
        *error = notAWorkbookText(path);
        return false;
    }
    QList<QStringList> grid;
    grid.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(cols);
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            QString text;
            // A cell that cannot be read, or whose type is not listed below, stays empty but is
            // still appended, so later cells keep their columns.
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
                // A whole number loses its fraction, 12.0 becoming "12", and fifteen digits hide
                // binary rounding: 0.1+0.2 becomes "0.3".
                case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                // The text belongs to FreeXL, so it is copied into a QString before the workbook
                // is closed.
                case FREEXL_CELL_TIME: text = QString::fromUtf8(v.value.text_value); break;
                default: break;
                }
            }
            row.append(text);
        }
        grid.append(row);
    }
    finish(out, std::move(grid));
    return true;
}
}

bool readSheet(const QString& path, ExcelSheet* out, QString* error, const QString& sheet)
{
    QString dummy;
    // With the pointer redirected, the readers below can write through error without testing it.
    if (!error)
        error = &dummy;
    *out = ExcelSheet();
    // A missing file, or a folder, gets its own message, apart from a file that exists but is no
    // workbook.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("找不到EXCEL文件\"%1\"!").arg(path);
        return false;
    }
    switch (kindOf(path)) {
    case Kind::Xlsx: return readXlsx(path, sheet, out, error);
    case Kind::Xls: return readXls(path, sheet, out, error);
    case Kind::Other: break;
    }
    *error = notAWorkbookText(path);
    return false;
}
}
