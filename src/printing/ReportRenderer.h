#pragma once
// Lays a template over the rows of a print table and paints it page by page
// on any QPainter device: the preview and the printer (window layer), a PDF
// file or an image (headless).
//
//     ReportRenderer r(tmpl, data, "进货单");
//     r.renderPdf("/tmp/jh.pdf", &error);
//
// Every page repeats the title, the header fields and the table's caption
// row; the sums and the footer fields follow the last line on the last page.
// A text longer than its cell (a goods name, a partner's address) wraps in
// it, and its line of the table or row of fields grows.
#include "printing/PrintData.h"
#include "printing/ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

class ReportRenderer {
public:
    ReportRenderer(report::ReportTemplate tmpl, PrintData data, QString title);

    const report::ReportTemplate& reportTemplate() const { return m_tmpl; }
    // Paper, orientation and margins the template asks for.
    QPageLayout pageLayout() const;

    // Lays the pages out for `area` (device pixels) of `device`.
    void layout(QPaintDevice* device, const QRectF& area);
    int pageCount() const { return m_pages.size(); }
    void paintPage(QPainter& p, int page) const;

    // Lays out and paints every page on a paged device whose painter is
    // already active (printer, preview, PDF), calling newPage between pages.
    void paintAll(QPagedPaintDevice* device, QPainter& p);

    // A PDF whose text reads back as drawn (see PdfTextMap.h); `layout`
    // replaces the template's paper and margins (the print view's page setup).
    bool renderPdf(const QString& path, QString* error = nullptr, const QPageLayout* layout = nullptr);
    // Every face the pages are drawn with.
    QList<QFont> fonts() const;
    // One page as an image at `dpi`, paper white, margins included.
    QImage renderPageImage(int page, int dpi = 96);

    // The chart element as data: its caption, one label and value per row,
    // and the face of its texts.
    struct ChartSeries {
        QString caption;
        QStringList labels;
        QVector<double> values;
        QFont font;
    };
    // Paints a chart into `box` of a page drawn at `dpi`. The window layer
    // installs the program's one chart drawing (Qt Charts); without it the
    // chart's box stays empty.
    using ChartPainter = std::function<void(QPainter&, const QRectF& box, const ChartSeries&, double dpi)>;
    static void setChartPainter(ChartPainter painter);
    ChartSeries chartSeries() const;

    // Sum of a column over all rows, formatted as the column shows it.
    QString sumText(const report::Column& c) const;
    QString fieldText(const report::Field& f) const;  // first row's value
    QString titleText() const;

private:
    struct Page {
        int firstRow = 0;
        int rowCount = 0;
        bool chart = false;
        bool last = false;
    };

    double mm(double v) const { return v * m_dpi / 25.4; }
    double paintFields(QPainter& p, const QList<report::Field>& fields, int columns, double y) const;
    // The height of each row of `fields` set `columns` to a row: a field
    // too long for its cell wraps there, and its row grows.
    QVector<double> fieldRows(const QList<report::Field>& fields, int columns, const QPaintDevice* device) const;
    QString fieldLine(const report::Field& f) const;  // caption and value
    double paintTop(QPainter& p, int page) const;  // returns the y below the header block
    void paintStamp(QPainter& p, double y) const;  // the template's stamp at the title's height
    void paintTableRow(QPainter& p, double y, const QStringList& cells, bool caption, bool sum, double height) const;
    QStringList rowCells(int row) const;
    // Whether column `i` wraps a text too long for its cell (a text column
    // does; a figure stays on one line).
    bool wraps(int i) const;
    void paintChart(QPainter& p, const QRectF& box) const;
    static ChartPainter& chartPainter();
    QVector<double> columnWidths() const;

    report::ReportTemplate m_tmpl;
    PrintData m_data;
    QString m_title;

    QRectF m_area;
    double m_dpi = 96;
    double m_rowHeight = 0;
    double m_topHeight = 0;
    double m_bottomHeight = 0;
    QVector<double> m_widths;
    // The height of each line of the table: a text that does not fit its
    // cell wraps there, and its line grows to hold it.
    QVector<double> m_lineHeights;
    QList<Page> m_pages;
};
