/*
 * Turns report templates into JSON and back, and turns raw column values into the text a report
 * shows. On loading, bytes pass through a signature check, a JSON parse and a format and version
 * check before they are read over a template's built-in defaults, with numeric sizes, margins,
 * widths and column counts clamped. Saving walks the same structure the other way and replaces the
 * target file only once everything is written. The name tables below join both directions, since
 * enums are stored by name. Font families stay in the template as written and are mapped to a
 * usable face only when a QFont is built.
 */
#include "printing/ReportTemplate.h"
#include "data/Money.h"

#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace report {
namespace {

// Indexed by the enum's integer value, so the order here must match Align, and the next table must
// match Format. The reverse lookups loop to fixed counts of 3 and 6, which have to change together
// with the tables.
const char* const kAlignNames[] = {"left", "center", "right"};
const char* const kFormatNames[] = {"text", "integer", "number", "money", "date", "datetime"};

QJsonObject fontToJson(const FontSpec& f)
{
    return {{"family", f.family}, {"size", f.size}, {"bold", f.bold}};
}

// Each key falls back on its own to the matching value in `def`, so a template may override just
// the size and keep the family and weight. A value that is not an object gives `def` whole.
FontSpec fontFromJson(const QJsonValue& v, const FontSpec& def)
{
    if (!v.isObject())
        return def;
    const QJsonObject o = v.toObject();
    FontSpec f = def;
    f.family = o.value("family").toString(def.family);
    // The lower bound keeps the point size above zero, which QFont requires. A stored size of 100
    // loads as 72, and a size written as a string counts as missing and takes the default.
    f.size = qBound(4.0, o.value("size").toDouble(def.size), 72.0);
    f.bold = o.value("bold").toBool(def.bold);
    return f;
}

QJsonArray fieldsToJson(const QList<Field>& fields)
{
    QJsonArray a;
    for (const Field& f : fields) {
        QJsonObject o{{"caption", f.caption}, {"field", f.field}};
        // Text is left out because formatFromName turns the missing name back into Text on
        // loading.
        if (f.format != Format::Text)
            o.insert("format", formatName(f.format));
        a.append(o);
    }
    return a;
}

QList<Field> fieldsFromJson(const QJsonValue& v)
{
    QList<Field> out;
    // Anything but an array reads as an empty list. An entry that is not an object still adds a
    // field with empty caption and name, so it keeps its place in the row.
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        out.append({o.value("caption").toString(), o.value("field").toString(),
                    formatFromName(o.value("format").toString())});
    }
    return out;
}

// Decimal text of a number without trailing zeros, at most `decimals` places.
QString trimmed(double v, int decimals)
{
    QString s = QString::number(money::roundTo(v, decimals), 'f', decimals);
    // Zeros are stripped only after a decimal point; without this test 100 at zero decimals would
    // shrink to 1. With two decimals 12.50 becomes 12.5, and 12.00 loses both zeros and then the
    // bare point.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A small negative value such as -0.001 can round to -0.00, which the stripping above leaves
    // as -0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}
}

QFont FontSpec::font() const
{
    QFont f(resolveFamily(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    // Printed forms want no ligatures or contextual forms. Unshaped, every
    // glyph is the one the font's cmap gives its character, so the PDF's text
    // map can name it: shaped, Noto CJK swaps digits next to Latin letters
    // for glyphs no character maps to, and they vanish from copied text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Chinese names must match exactly after trimming, while the Latin ones ignore case. The known
// names are mapped without asking the font database, so they give the Noto face even where the
// named font is installed.
QString resolveFamily(const QString& family)
{
    static const QString serif = QStringLiteral("Noto Serif CJK SC");
    static const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString f = family.trimmed();
    if (f.isEmpty() || f == QStringLiteral("宋体") || f == QStringLiteral("新宋体")
        || f.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0 || f == QStringLiteral("仿宋")
        || f == QStringLiteral("楷体"))
        return serif;
    if (f == QStringLiteral("黑体") || f.compare(QLatin1String("SimHei"), Qt::CaseInsensitive) == 0
        || f == QStringLiteral("微软雅黑") || f.compare(QLatin1String("Microsoft YaHei"), Qt::CaseInsensitive) == 0)
        return sans;
    // Any other face: keep it when installed, else the serif CJK face, so
    // that Chinese text never falls back to a face without the glyphs.
    return QFontDatabase::hasFamily(f) ? f : serif;
}

bool ReportTemplate::hasSums() const
{
    for (const Column& c : columns)
        if (c.sum)
            return true;
    return false;
}

QStringList ReportTemplate::fieldsUsed() const
{
    QStringList out;
    for (const Field& f : header)
        out << f.field;
    for (const Column& c : columns)
        out << c.field;
    for (const Field& f : footer)
        out << f.field;
    if (chart.enabled)
        out << chart.labelField << chart.valueField;
    if (stamp.enabled())
        out << stamp.field;
    // Captions without a column leave empty names in the list; they go here, before duplicates, so
    // callers get only real names in order of first use.
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

QString alignName(Align a) { return QString::fromLatin1(kAlignNames[int(a)]); }
// An unknown or missing name gives Left, so a template with a misspelt alignment still loads.
Align alignFromName(const QString& n)
{
    for (int i = 0; i < 3; ++i)
        if (n == QLatin1String(kAlignNames[i]))
            return Align(i);
    return Align::Left;
}
QString formatName(Format f) { return QString::fromLatin1(kFormatNames[int(f)]); }
Format formatFromName(const QString& n)
{
    for (int i = 0; i < 6; ++i)
        if (n == QLatin1String(kFormatNames[i]))
            return Format(i);
    return Format::Text;
}
// The list is in enum order, so a position in it is also the integer value of the Format.
QStringList formatNames()
{
    QStringList out;
    for (const char* n : kFormatNames)
        out << QString::fromLatin1(n);
    return out;
}

// Text that cannot be read under the format comes back as `raw`, with its surrounding spaces, so a
// bad value stays visible on the page. Blank values also return early and are never shown as 0 or
// 0.00.
QString formatValue(const QString& raw, Format f)
{
    const QString t = raw.trimmed();
    if (f == Format::Text || t.isEmpty())
        return raw;
    if (f == Format::Date || f == Format::DateTime) {
        QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            // Last resort: keep the date when only the time part is unreadable. "2024-03-05 noon"
            // gives 2024-03-05 under Date and 2024-03-05 00:00:00 under DateTime.
            const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                return raw;
            dt = QDateTime(d, QTime(0, 0));
        }
        return dt.toString(f == Format::Date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    bool ok = false;
    const double v = money::parse(t, &ok);
    if (!ok)
        return raw;  // a text in a number column is shown as it came
    switch (f) {
    case Format::Integer: return QString::number(money::roundWhole(v));
    case Format::Money: return QString::number(money::round2(v), 'f', 2);
    // Only Number gets here, as Text and the date formats have returned above. A value of 3 shows
    // as 3 here but as 3.00 under Money.
    default: return trimmed(v, 2);
    }
}

QByteArray toJson(const ReportTemplate& t)
{
    QJsonObject o;
    o.insert("format", kFormatName);
    // The constant is written, not the template's own `version` member, because the layout
    // produced here is the current one.
    o.insert("version", kFormatVersion);
    o.insert("source", QJsonObject{{"table", t.sourceTable}, {"orderBy", t.orderBy}});
    o.insert("paper", QJsonObject{{"size", t.paper},
                                  {"orientation", t.landscape ? "landscape" : "portrait"},
                                  {"margins", QJsonArray{t.margins[0], t.margins[1], t.margins[2], t.margins[3]}}});
    o.insert("fonts", QJsonObject{{"title", fontToJson(t.titleFont)},
                                  {"body", fontToJson(t.bodyFont)},
                                  {"small", fontToJson(t.smallFont)}});
    o.insert("title", t.title);
    o.insert("header", QJsonObject{{"columns", t.headerColumns}, {"fields", fieldsToJson(t.header)}});
    QJsonArray cols;
    for (const Column& c : t.columns)
        cols.append(QJsonObject{{"field", c.field},   {"caption", c.caption},
                                {"width", c.width},   {"align", alignName(c.align)},
                                {"format", formatName(c.format)}, {"sum", c.sum}});
    o.insert("table", QJsonObject{{"sumCaption", t.sumCaption}, {"columns", cols}});
    // The presence of this object is what enables the chart on loading, so it must be absent for a
    // disabled one. The settings of a disabled chart are therefore not kept across a save.
    if (t.chart.enabled)
        o.insert("chart", QJsonObject{{"type", "line"},
                                      {"labelField", t.chart.labelField},
                                      {"valueField", t.chart.valueField},
                                      {"caption", t.chart.caption},
                                      {"height", t.chart.heightMm}});
    o.insert("footer", QJsonObject{{"columns", t.footerColumns}, {"fields", fieldsToJson(t.footer)}});
    o.insert("pageNumber", t.pageNumber);
    // A stamp lacking its field or text is not written; on loading, the missing object gives empty
    // strings, which again count as disabled.
    if (t.stamp.enabled())
        o.insert("stamp", QJsonObject{{"field", t.stamp.field}, {"value", t.stamp.value}, {"text", t.stamp.text}});
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Reads into a local template and assigns `*out` only at the end, so a failure leaves the caller's
// template unchanged. `why` may be null, `out` may not.
bool fromJson(const QByteArray& bytes, ReportTemplate* out, QString* why)
{
    auto fail = [why](const QString& w) {
        if (why)
            *why = w;
        return false;
    };
    // A Crystal Reports file is an OLE compound document.
    if (bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return fail(QStringLiteral("这是Crystal Reports报表文件,本系统不能使用。"));
    // Runs after the signature test, since an OLE file would fail here as well and get only the
    // general message.
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return fail(QStringLiteral("不是本系统的报表样式文件。"));
    const QJsonObject o = doc.object();
    if (o.value("format").toString() != kFormatName)
        return fail(QStringLiteral("不是本系统的报表样式文件。"));
    // A missing or non-numeric version reads as 0 and is refused like one newer than this code
    // knows.
    const int version = o.value("version").toInt(0);
    if (version < 1 || version > kFormatVersion)
        return fail(QStringLiteral("报表样式文件的版本(%1)不受支持。").arg(version));

    // Starts from the defaults in the struct, which are passed as fallbacks below, so a key
    // missing from the file keeps its default.
    ReportTemplate t;
    const QJsonObject src = o.value("source").toObject();
    t.sourceTable = src.value("table").toString();
    t.orderBy = src.value("orderBy").toString();
    const QJsonObject paper = o.value("paper").toObject();
    t.paper = paper.value("size").toString(t.paper);
    t.landscape = paper.value("orientation").toString() == QLatin1String("landscape");
    const QJsonArray m = paper.value("margins").toArray();
    // A short array sets only its leading sides and extra entries are ignored: [20, 80] gives 20,
    // 60, 12, 12.
    for (int i = 0; i < 4 && i < m.size(); ++i)
        t.margins[i] = qBound(0.0, m.at(i).toDouble(t.margins[i]), 60.0);
    const QJsonObject fonts = o.value("fonts").toObject();
    t.titleFont = fontFromJson(fonts.value("title"), t.titleFont);
    t.bodyFont = fontFromJson(fonts.value("body"), t.bodyFont);
    t.smallFont = fontFromJson(fonts.value("small"), t.smallFont);
    t.title = o.value("title").toString(t.title);
    const QJsonObject header = o.value("header").toObject();
    // At least one column is kept, so a stored 0 becomes 1.
    t.headerColumns = qBound(1, header.value("columns").toInt(t.headerColumns), 6);
    t.header = fieldsFromJson(header.value("fields"));
    const QJsonObject table = o.value("table").toObject();
    t.sumCaption = table.value("sumCaption").toString(t.sumCaption);
    for (const QJsonValue& e : table.value("columns").toArray()) {
        const QJsonObject c = e.toObject();
        Column col;
        col.field = c.value("field").toString();
        // The field name stands in only when the caption is missing; a caption stored as an empty
        // string stays empty.
        col.caption = c.value("caption").toString(col.field);
        // Widths are relative shares, and the lower bound keeps each of them, and so their total,
        // above zero.
        col.width = qBound(1.0, c.value("width").toDouble(col.width), 500.0);
        col.align = alignFromName(c.value("align").toString());
        col.format = formatFromName(c.value("format").toString());
        col.sum = c.value("sum").toBool(false);
        t.columns.append(col);
    }
    if (o.value("chart").isObject()) {
        const QJsonObject c = o.value("chart").toObject();
        t.chart.enabled = true;
        t.chart.labelField = c.value("labelField").toString();
        t.chart.valueField = c.value("valueField").toString();
        t.chart.caption = c.value("caption").toString();
        t.chart.heightMm = qBound(20.0, c.value("height").toDouble(t.chart.heightMm), 250.0);
    }
    const QJsonObject footer = o.value("footer").toObject();
    t.footerColumns = qBound(1, footer.value("columns").toInt(t.footerColumns), 6);
    t.footer = fieldsFromJson(footer.value("fields"));
    t.pageNumber = o.value("pageNumber").toString(t.pageNumber);
    const QJsonObject stamp = o.value("stamp").toObject();
    // Filled by position, so the order must follow the members of Stamp: field, value, text.
    t.stamp = {stamp.value("field").toString(), stamp.value("value").toString(), stamp.value("text").toString()};
    *out = t;
    return true;
}

bool load(const QString& path, ReportTemplate* t, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = f.errorString();
        return false;
    }
    return fromJson(f.readAll(), t, why);
}

bool save(const QString& path, const ReportTemplate& t, QString* why)
{
    QSaveFile f(path);
    // The steps run in order and stop at the first failure. The target is replaced only by commit;
    // if that is not reached, QSaveFile drops its temporary file and an existing template stays as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toJson(t)) < 0 || !f.commit()) {
        if (why)
            *why = f.errorString();
        return false;
    }
    return true;
}
}
