#pragma once
// A report template: one versioned JSON file per print style, kept in the
// print folder's "rpt/" directory and named by the style's `biao` value.
//
//   {
//     "format": "mirl-report", "version": 1,
//     "source": { "table": "djjintui", "orderBy": "" },
//     "paper":  { "size": "A4", "orientation": "portrait", "margins": [12, 12, 12, 12] },
//     "fonts":  { "title": {"family": "黑体", "size": 16, "bold": true}, "body": {...}, "small": {...} },
//     "title":  "{title}",
//     "header": { "columns": 3, "fields": [ {"caption": "单据编号", "field": "bianhao"} ] },
//     "table":  { "sumCaption": "合计", "columns": [
//                  {"field": "shu", "caption": "数量", "width": 15, "align": "right",
//                   "format": "number", "sum": true} ] },
//     "chart":  { "type": "line", "labelField": "yue", "valueField": "shu", "caption": "...", "height": 100 },
//     "footer": { "columns": 3, "fields": [ ... ] },
//     "stamp":  { "field": "guozang", "value": "红", "text": "红冲" },
//     "pageNumber": "第{page}页/共{pages}页"
//   }
//
// Header and footer fields show the first row's value (the print tables
// repeat the document's own data on every line); the stamp is printed beside
// the title of every page when the first row's field holds its value (the
// mark of a reversed document); "{title}" in a text is the
// title the printing screen handed over. Widths are relative: the table
// always spans the printable width.
#include "printing/TemplateFile.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace report {

inline constexpr int kFormatVersion = 1;
inline const QString kFormatName = QStringLiteral("mirl-report");

enum class Align { Left, Center, Right };
// How a cell's text is shown: as handed over, a whole number ("%0.0f"), a
// number with its decimals (at most two), money (always two decimals), the
// date part or the whole date and time.
enum class Format { Text, Integer, Number, Money, Date, DateTime };

struct FontSpec {
    QString family = QStringLiteral("宋体");
    double size = 9.0;  // points
    bool bold = false;
    QFont font() const;  // resolved to an installed face
};

struct Field {  // a caption and the column whose value follows it
    QString caption;
    QString field;
    Format format = Format::Text;
};

struct Column {
    QString field;
    QString caption;
    double width = 20.0;
    Align align = Align::Left;
    Format format = Format::Text;
    bool sum = false;
};

struct Chart {
    bool enabled = false;
    QString labelField;  // along the bottom axis
    QString valueField;  // plotted
    QString caption;
    double heightMm = 100.0;
};

struct Stamp {
    QString field;
    QString value;
    QString text;
    bool enabled() const { return !field.isEmpty() && !text.isEmpty(); }
};

struct ReportTemplate {
    int version = kFormatVersion;
    QString sourceTable;  // print table; empty means the table handed over
    QString orderBy;      // column the rows are sorted by (numbers compare as numbers)

    QString paper = QStringLiteral("A4");
    bool landscape = false;
    double margins[4] = {12, 12, 12, 12};  // left, top, right, bottom in mm

    FontSpec titleFont{QStringLiteral("黑体"), 16, true};
    FontSpec bodyFont{QStringLiteral("宋体"), 9, false};
    FontSpec smallFont{QStringLiteral("宋体"), 8, false};

    QString title = QStringLiteral("{title}");
    int headerColumns = 3;
    QList<Field> header;
    QList<Column> columns;
    QString sumCaption = QStringLiteral("合计");
    Chart chart;
    int footerColumns = 3;
    QList<Field> footer;
    QString pageNumber = QStringLiteral("第{page}页/共{pages}页");
    Stamp stamp;

    bool hasSums() const;
    // Every column name the template reads.
    QStringList fieldsUsed() const;
};

// Maps the face names older layouts use (宋体, 黑体 ...) to installed CJK faces.
QString resolveFamily(const QString& family);

QByteArray toJson(const ReportTemplate& t);
// False with a reason when the bytes are not a template of ours (a Crystal
// Reports file, another JSON file, a newer version).
bool fromJson(const QByteArray& bytes, ReportTemplate* t, QString* why);

bool load(const QString& path, ReportTemplate* t, QString* why);
// Writes through a temporary file so a failed write leaves no half file.
bool save(const QString& path, const ReportTemplate& t, QString* why);

QString alignName(Align a);
Align alignFromName(const QString& n);
QString formatName(Format f);
Format formatFromName(const QString& n);
QStringList formatNames();

// The text of one value under a format.
QString formatValue(const QString& raw, Format f);
}
