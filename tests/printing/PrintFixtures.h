#pragma once
// Fixture print tables for the shipped templates: three lines whose amounts
// have known sums, and the twelve months of a sales curve.
#include "printing/PrintStyles.h"
#include "printing/ReportTemplate.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QRectF>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtTest>

namespace fixture {

inline const QStringList kQuantities{"2", "3.5", "10"};      // sum 15.5
inline const QStringList kAmounts{"12.3", "7.05", "100.00"};  // sum 119.35

// The purchase receipt's print table as the purchase screen writes it.
inline QStringList jintuiColumns()
{
    return {"djjtid",      "bianhao",      "lei",      "dw_danwei",    "dw_dizhi",   "dw_tel",     "dw_fax",
            "dw_youbian",  "dw_lianxiren", "jingshou", "cangku",       "sp_spming",  "sp_bianma",  "sp_huohao",
            "sp_guige",    "sp_quan",      "sp_fguige", "sp_danwei",   "sp_chandi",  "sp_linshou", "sp_zhekou",
            "sp_chengjiao", "sp_huiyuanjia", "sp_pifajia", "shu",      "jia",        "jine",       "yfu",
            "yfud",        "ldshijian",    "ldming",   "zzshijian",    "beizhu1",    "beizhu2"};
}

// A value for column `c` of line `i`: numbers where a template reads numbers.
inline QString value(const QString& c, int i, report::Format f)
{
    if (c == "bianhao")
        return QStringLiteral("JH20261214-007");
    if (c == "ldshijian" || c == "shijian" || c == "zzshijian")
        return QStringLiteral("2026-12-14 09:30:00");
    if (c == "shu" || c == "shu1" || c == "shu2" || c == "shu3")
        return kQuantities.value(i % 3);
    if (c == "jine" || c == "jine1" || c == "jine2" || c == "jine3")
        return kAmounts.value(i % 3);
    if (f == report::Format::Money || f == report::Format::Number || f == report::Format::Integer)
        return QStringLiteral("%1.5").arg(40 + i);
    return c.left(4) + QStringLiteral("值") + QString::number(i + 1);
}

struct Table {
    QStringList columns;
    QList<QStringList> rows;
};

// Three lines over every column the template reads (the purchase receipt's
// full 34 columns for djjintui).
inline Table linesFor(const report::ReportTemplate& t, const QString& key, int lines = 3)
{
    Table out;
    out.columns = key == "djjintui" ? jintuiColumns() : t.fieldsUsed();
    QHash<QString, report::Format> formats;
    for (const auto& c : t.columns)
        formats[c.field] = c.format;
    for (const auto& f : t.header + t.footer)
        formats[f.field] = f.format;
    for (int i = 0; i < lines; ++i) {
        QStringList row;
        for (const QString& c : out.columns)
            row << (c == "sp_spming" ? QStringLiteral("商品%1号").arg(i + 1) : value(c, i, formats.value(c)));
        out.rows << row;
    }
    return out;
}

// The twelve months, written in reverse order so that sorting shows.
inline Table months()
{
    Table out{{"tjtuid", "yue", "shu", "jine"}, {}};
    for (int m = 12; m >= 1; --m)
        out.rows << QStringList{QString::number(m), QStringLiteral("%1月").arg(m), QString::number(m * 10),
                                QString::number(m * 1.5, 'f', 2)};
    return out;
}

// Text of a PDF (one page or all), as a reader copying it gets it; fails the
// test when pdftotext is missing or finds the file damaged.
inline QString pdfText(const QString& pdf, int page = 0)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) {
        QTest::qFail("pdftotext (poppler-utils) is not installed", __FILE__, __LINE__);
        return {};
    }
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << pdf << "-";
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    // A damaged file (say, a cross-reference table that no longer fits) makes
    // poppler complain on stderr even where it still finds the text.
    const QByteArray complaints = p.readAllStandardError();
    if (!complaints.isEmpty())
        QTest::qFail(complaints.constData(), __FILE__, __LINE__);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One line of a PDF's text as pdftotext lays it out: its words joined by
// spaces, its box in millimetres from the page's top left.
struct TextLine {
    QString text;
    QRectF box;
};
struct TextPage {
    QSizeF size;  // millimetres
    QList<TextLine> lines;
    QList<TextLine> words;  // each word alone, in the order of the lines
};

// The lines of each page of a PDF, top to bottom; fails the test like pdfText.
inline QList<TextPage> pdfLines(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) {
        QTest::qFail("pdftotext (poppler-utils) is not installed", __FILE__, __LINE__);
        return {};
    }
    QProcess p;
    p.start(tool, {"-bbox-layout", pdf, "-"});
    p.waitForFinished(60000);
    const QByteArray complaints = p.readAllStandardError();
    if (!complaints.isEmpty())
        QTest::qFail(complaints.constData(), __FILE__, __LINE__);
    constexpr double mm = 25.4 / 72;
    const auto at = [&](const QXmlStreamAttributes& a, const char* name) { return a.value(QLatin1String(name)).toDouble() * mm; };
    QList<TextPage> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page"))
            pages.append({QSizeF(at(a, "width"), at(a, "height")), {}, {}});
        else if (xml.name() == QLatin1String("line") && !pages.isEmpty())
            pages.last().lines.append({QString(), QRectF(QPointF(at(a, "xMin"), at(a, "yMin")), QPointF(at(a, "xMax"), at(a, "yMax")))});
        else if (xml.name() == QLatin1String("word") && !pages.isEmpty() && !pages.last().lines.isEmpty()) {
            const QRectF box(QPointF(at(a, "xMin"), at(a, "yMin")), QPointF(at(a, "xMax"), at(a, "yMax")));
            const QString word = xml.readElementText();
            QString& text = pages.last().lines.last().text;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            pages.last().words.append({word, box});
        }
    }
    if (xml.hasError())
        QTest::qFail(qPrintable(xml.errorString()), __FILE__, __LINE__);
    return pages;
}

inline QStringList shippedKeys()
{
    QStringList keys;
    for (const QString& f : QDir(printstyle::shareFolder() + "rpt").entryList({"*.json"}, QDir::Files, QDir::Name))
        keys << f.chopped(5);
    return keys;
}
}
