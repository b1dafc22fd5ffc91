/*
 * Splits a report into pages and paints them to a PDF, a paged device or an image. layout must run
 * before paintPage: it stores the area, the resolution, the column widths, the row heights and the
 * page list that the painting reads. The space it reserves has to equal what the paint methods
 * use, which is why both go through fieldRows, rowCells, wraps and the stored line heights. A gap
 * or padding changed on one side must be changed on the other.
 */
#include "printing/ReportRenderer.h"
#include "data/Money.h"
#include "printing/PaperSize.h"
#include "printing/PdfTextMap.h"
#include "printing/WrappedText.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtMath>

using namespace report;

namespace {
Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    // Whatever is not centre or right becomes left. All three centre vertically, which places
    // one-line text in the middle of its cell.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString withColon(const QString& caption)
{
    // An empty caption stays empty, so such a field prints its value alone, and a colon of either
    // width is not doubled.
    if (caption.isEmpty() || caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
        return caption;
    return caption + QChar(0xFF1A);
}
}

ReportRenderer::ReportRenderer(ReportTemplate tmpl, PrintData data, QString title)
    : m_tmpl(std::move(tmpl)), m_data(std::move(data)), m_title(std::move(title))
{
    // Sorted once, before anything reads the rows, so row 0, which the fields and the stamp use,
    // is the first in the template's order. The arguments have been moved from by now; only the
    // members may be used.
    printdata::sortBy(m_data, m_tmpl.orderBy);
}

QPageLayout ReportRenderer::pageLayout() const
{
    // QMarginsF takes left, top, right, bottom, so the template's four numbers stand in that
    // order, in millimetres.
    const QMarginsF margins(m_tmpl.margins[0], m_tmpl.margins[1], m_tmpl.margins[2], m_tmpl.margins[3]);
    return QPageLayout(paper::fromName(m_tmpl.paper), m_tmpl.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

QString ReportRenderer::titleText() const
{
    QString t = m_tmpl.title;
    return t.replace(QStringLiteral("{title}"), m_title);
}

QString ReportRenderer::fieldText(const Field& f) const
{
    // A field bound to no column prints only its caption.
    if (f.field.isEmpty())
        return {};
    return formatValue(m_data.value(0, f.field), f.format);
}

QString ReportRenderer::sumText(const Column& c) const
{
    const int col = m_data.columnIndex(c.field);
    double sum = 0;
    for (const QStringList& row : m_data.rows) {
        bool ok = false;
        const double v = money::parse(row.value(col), &ok);
        // A cell that does not parse as a number adds nothing to the sum.
        if (ok)
            sum += v;
    }
    // Rounded before formatting so that a sum of cents shows no float noise.
    sum = money::roundTo(sum, 6);
    // The sum of a column with text format is shown as a number; the others keep their own format.
    return formatValue(QString::number(sum, 'f', 6), c.format == Format::Text ? Format::Number : c.format);
}

QVector<double> ReportRenderer::columnWidths() const
{
    QVector<double> out;
    double total = 0;
    for (const Column& c : m_tmpl.columns)
        total += c.width;
    // The template's widths are shares, not lengths: 20, 30 and 50 on an area 800 wide give 160,
    // 240 and 400. A total of zero gives zero widths instead of a division by zero.
    for (const Column& c : m_tmpl.columns)
        out << (total > 0 ? m_area.width() * c.width / total : 0);
    return out;
}

void ReportRenderer::layout(QPaintDevice* device, const QRectF& area)
{
    // The area and the resolution are set first because columnWidths and fieldRows below depend on
    // what is stored here.
    m_area = area;
    m_dpi = device->logicalDpiY();
    const QFontMetricsF body(m_tmpl.bodyFont.font(), device);
    const QFontMetricsF title(m_tmpl.titleFont.font(), device);
    const QFontMetricsF small(m_tmpl.smallFont.font(), device);
    m_rowHeight = body.height() + mm(2.0);
    // Must equal the height paintFields uses up: nothing without fields, otherwise the rows and a
    // gap of 2 mm.
    auto fieldsH = [&](const QList<Field>& fields, int columns) {
        if (fields.isEmpty())
            return 0.0;
        double h = mm(2);
        for (const double row : fieldRows(fields, columns, device))
            h += row;
        return h;
    };
    // The title's height and its 4 mm gap are the same that paintTop adds.
    m_topHeight = (titleText().isEmpty() ? 0 : title.height() + mm(4)) + fieldsH(m_tmpl.header, m_tmpl.headerColumns);
    m_bottomHeight = m_tmpl.pageNumber.isEmpty() ? 0 : small.height() + mm(2);
    m_widths = columnWidths();
    const int rows = m_tmpl.columns.isEmpty() ? 0 : m_data.rows.size();
    m_lineHeights.clear();
    for (int r = 0; r < rows; ++r) {
        const QStringList cells = rowCells(r);
        int most = 1;
        for (int i = 0; i < cells.size(); ++i) {
            // The 1 mm on each side is the padding of paintTableRow; with another value the
            // counted lines would not be the drawn ones.
            const double width = m_widths.value(i) - 2 * mm(1.0);
            // Laid out only where it does not fit on one line.
            if (wraps(i) && body.horizontalAdvance(cells.at(i)) > width)
                most = qMax(most, wrappedtext::lines(m_tmpl.bodyFont.font(), device, width, cells.at(i)));
        }
        // The padding is added once for the row, not per line: three lines of 4 mm make 14 mm. A
        // single line gives exactly m_rowHeight.
        m_lineHeights << (most == 1 ? m_rowHeight : most * body.height() + mm(2.0));
    }

    const bool table = !m_tmpl.columns.isEmpty();
    const double chartH = m_tmpl.chart.enabled ? mm(m_tmpl.chart.heightMm) + mm(4) : 0;
    const double captionH = table ? m_rowHeight : 0;
    // What follows the last row: the sums, the footer and the 2 mm that paintPage leaves above the
    // footer.
    const double endH = (table && m_tmpl.hasSums() ? m_rowHeight : 0) + fieldsH(m_tmpl.footer, m_tmpl.footerColumns)
        + mm(2);
    // The top and bottom blocks are taken off for every page, since paintPage repeats them.
    const double avail = area.height() - m_topHeight - m_bottomHeight;
    const int n = table ? m_data.rows.size() : 0;

    m_pages.clear();
    int row = 0;
    // Fills one page per turn. With 25 rows of height 10, 100 free and an end block of 30, the
    // pages take 10, 10 and 5 rows, and the third is the last because 50 remain. With 28 rows only
    // 20 remain, so a fourth page without rows follows for the sums and footer.
    for (;;) {
        Page pg;
        pg.firstRow = row;
        // The chart stands on the first page only and leaves that page less room for rows.
        pg.chart = m_pages.isEmpty() && m_tmpl.chart.enabled;
        const double free = avail - (pg.chart ? chartH : 0) - captionH;
        int fit = 0;
        double used = 0;
        while (row + fit < n && used + m_lineHeights.at(row + fit) <= free)
            used += m_lineHeights.at(row + fit++);
        const int remaining = n - row;
        if (remaining <= fit) {
            // The rest fits; the sums and footer go with it when there is
            // room, else onto a page of their own (with the caption row).
            pg.rowCount = remaining;
            const bool endFits = free - used >= endH;
            // With no rows left the page is the last even if the end block is higher than the
            // room, which is what ends the loop. It also gives empty data one page.
            pg.last = endFits || remaining == 0;
            m_pages.append(pg);
            row += remaining;
            if (pg.last)
                break;
            continue;
        }
        // A row higher than the whole page still gets a page to itself; with zero rows taken the
        // loop would not advance.
        pg.rowCount = qMax(1, fit);
        row += pg.rowCount;
        m_pages.append(pg);
    }
}

QString ReportRenderer::fieldLine(const Field& f) const { return withColon(f.caption) + fieldText(f); }

QVector<double> ReportRenderer::fieldRows(const QList<Field>& fields, int columns, const QPaintDevice* device) const
{
    const QFont font = m_tmpl.bodyFont.font();
    const QFontMetricsF fm(font, device);
    // The same cell width as in paintFields, 2 mm short of the column. `columns` is a divisor here
    // and must be at least 1.
    const double width = m_area.width() / columns - mm(2);
    // Rounded up, so five fields in two columns make three rows, each starting at the height of
    // one line.
    QVector<double> rows((fields.size() + columns - 1) / columns, fm.height() + mm(1.5));
    for (int i = 0; i < fields.size(); ++i) {
        const QString text = fieldLine(fields.at(i));
        // The tallest field decides the height of its row; one-line fields skip the line count.
        if (fm.horizontalAdvance(text) > width)
            rows[i / columns] = qMax(rows[i / columns], wrappedtext::lines(font, device, width, text) * fm.height() + mm(1.5));
    }
    return rows;
}

// Draws the fields from left to right, row by row, and returns the y below them, or `y` unchanged
// when there are none.
double ReportRenderer::paintFields(QPainter& p, const QList<Field>& fields, int columns, double y) const
{
    if (fields.isEmpty())
        return y;
    p.setFont(m_tmpl.bodyFont.font());
    const QFontMetricsF fm(p.font(), p.device());
    const QVector<double> rows = fieldRows(fields, columns, p.device());
    const double w = m_area.width() / columns;
    double top = y;
    for (int i = 0; i < fields.size(); ++i) {
        const double line = rows.at(i / columns);
        const QRectF cell(m_area.left() + (i % columns) * w, top, w - mm(2), line);
        const QString text = fieldLine(fields.at(i));
        if (fm.horizontalAdvance(text) <= cell.width()) {
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            const double block = wrappedtext::lines(p.font(), p.device(), cell.width(), text) * fm.height();
            // The wrapped lines are centred as a block: a block of 8 in a row of 12 starts 2
            // lower.
            wrappedtext::draw(&p, p.font(), p.device(), QRectF(cell.left(), top + (line - block) / 2, cell.width(), block), text);
        }
        // Moves down after the last column or the last field, so that an incomplete last row
        // counts in the returned y too.
        if (i % columns == columns - 1 || i == fields.size() - 1)
            top += line;
    }
    return top + mm(2);
}

double ReportRenderer::paintTop(QPainter& p, int) const
{
    double y = m_area.top();
    const QString title = titleText();
    if (!title.isEmpty()) {
        p.setFont(m_tmpl.titleFont.font());
        const QFontMetricsF fm(p.font(), p.device());
        p.drawText(QRectF(m_area.left(), y, m_area.width(), fm.height()), Qt::AlignCenter, title);
    }
    // Called before y moves on, so the stamp stands level with the title; it is drawn without a
    // title as well.
    paintStamp(p, y);
    if (!title.isEmpty())
        y += QFontMetricsF(m_tmpl.titleFont.font(), p.device()).height() + mm(4);
    return paintFields(p, m_tmpl.header, m_tmpl.headerColumns, y);
}

void ReportRenderer::paintStamp(QPainter& p, double y) const
{
    const Stamp& st = m_tmpl.stamp;
    // The stamp depends on the first data row alone, whose field must equal the template's value
    // exactly.
    if (!st.enabled() || m_data.value(0, st.field) != st.value)
        return;
    // In red in a frame at the right of the title, as the screen shows it.
    p.save();
    p.setFont(m_tmpl.titleFont.font());
    const QFontMetricsF fm(p.font(), p.device());
    const double pad = mm(1.5);
    // Built leftwards from the right edge of the area: the text's width and the padding on both
    // sides.
    const QRectF box(m_area.right() - fm.horizontalAdvance(st.text) - 2 * pad, y, fm.horizontalAdvance(st.text) + 2 * pad,
                     fm.height());
    const QColor red(0xd0, 0x10, 0x10);
    p.setPen(QPen(red, mm(0.5)));
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, st.text);
    p.restore();
}

// layout measures and paintPage draws the cells from here, so both see the same formatted text.
QStringList ReportRenderer::rowCells(int row) const
{
    QStringList cells;
    for (const Column& c : m_tmpl.columns)
        cells << formatValue(m_data.value(row, c.field), c.format);
    return cells;
}

// Only text columns may grow to several lines; cells of other formats stay on one and are elided
// when too wide.
bool ReportRenderer::wraps(int i) const { return m_tmpl.columns.at(i).format == Format::Text; }

void ReportRenderer::paintTableRow(QPainter& p, double y, const QStringList& cells, bool caption, bool sum, double height) const
{
    QFont f = m_tmpl.bodyFont.font();
    // Only caption and sum rows can turn bold here, and those are not wrapped. A data row thus
    // keeps the body font with which layout counted its lines.
    f.setBold(f.bold() || caption || sum);
    p.setFont(f);
    const QFontMetricsF fm(f, p.device());
    const double pad = mm(1.0);
    double x = m_area.left();
    for (int i = 0; i < m_tmpl.columns.size(); ++i) {
        const QRectF cell(x, y, m_widths.value(i), height);
        if (caption)
            p.fillRect(cell, QColor(235, 235, 235));
        p.drawRect(cell);
        const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
        const Qt::Alignment align = caption ? Qt::AlignCenter : qtAlign(m_tmpl.columns.at(i).align);
        // Captions and sums are held to one line because their rows have the fixed height
        // m_rowHeight.
        const bool oneLine = caption || sum || !wraps(i) || fm.horizontalAdvance(cells.value(i)) <= inner.width();
        const int lines = oneLine ? 1 : wrappedtext::lines(f, p.device(), inner.width(), cells.value(i));
        if (lines > 1) {
            // Its lines as a block in the middle of the cell, like a one-line text.
            const double block = lines * fm.height();
            wrappedtext::draw(&p, f, p.device(), QRectF(inner.left(), y + (height - block) / 2, inner.width(), block),
                              cells.value(i), align.testFlag(Qt::AlignHCenter));
        } else {
            p.drawText(inner, align, fm.elidedText(cells.value(i), Qt::ElideRight, inner.width()));
        }
        x += cell.width();
    }
}

ReportRenderer::ChartPainter& ReportRenderer::chartPainter()
{
    // One painter for all renderers of the program, created empty on first use. Until
    // setChartPainter is called, paintChart draws nothing, yet the chart's space stays reserved.
    static ChartPainter painter;
    return painter;
}

void ReportRenderer::setChartPainter(ChartPainter painter) { chartPainter() = std::move(painter); }

ReportRenderer::ChartSeries ReportRenderer::chartSeries() const
{
    const Chart& c = m_tmpl.chart;
    ChartSeries s;
    s.caption = c.caption;
    s.font = m_tmpl.smallFont.font();
    for (int r = 0; r < m_data.rows.size(); ++r) {
        s.labels << m_data.value(r, c.labelField);
        bool ok = false;
        const double v = money::parse(m_data.value(r, c.valueField), &ok);
        // An unreadable value becomes 0 rather than being skipped, so that labels and values keep
        // the same length and order.
        s.values << (ok ? v : 0.0);
    }
    return s;
}

void ReportRenderer::paintChart(QPainter& p, const QRectF& box) const
{
    if (const ChartPainter& paint = chartPainter()) {
        p.save();
        paint(p, box, chartSeries(), m_dpi);
        p.restore();
    }
}

void ReportRenderer::paintPage(QPainter& p, int page) const
{
    // Pages count from 0. Before layout has run the list is empty, so any number returns here.
    if (page < 0 || page >= m_pages.size())
        return;
    const Page& pg = m_pages.at(page);
    p.save();
    p.setPen(QPen(Qt::black, mm(0.2)));
    double y = paintTop(p, page);
    if (pg.chart) {
        paintChart(p, QRectF(m_area.left(), y, m_area.width(), mm(m_tmpl.chart.heightMm)));
        p.setPen(QPen(Qt::black, mm(0.2)));
        y += mm(m_tmpl.chart.heightMm) + mm(4);
    }
    if (!m_tmpl.columns.isEmpty()) {
        QStringList captions;
        for (const Column& c : m_tmpl.columns)
            captions << c.caption;
        // The captions are repeated on each page of a table, also on one that holds only the sums;
        // layout takes their height off the room for rows.
        paintTableRow(p, y, captions, true, false, m_rowHeight);
        y += m_rowHeight;
        for (int r = pg.firstRow; r < pg.firstRow + pg.rowCount; ++r) {
            paintTableRow(p, y, rowCells(r), false, false, m_lineHeights.value(r, m_rowHeight));
            y += m_lineHeights.value(r, m_rowHeight);
        }
        if (pg.last && m_tmpl.hasSums()) {
            QStringList cells;
            for (int i = 0; i < m_tmpl.columns.size(); ++i) {
                const Column& c = m_tmpl.columns.at(i);
                // A sum goes before the sum caption: when the first column is itself summed, its
                // total stands there and the caption is not printed.
                cells << (c.sum ? sumText(c) : i == 0 ? m_tmpl.sumCaption : QString());
            }
            paintTableRow(p, y, cells, false, true, m_rowHeight);
            y += m_rowHeight;
        }
    }
    if (pg.last)
        paintFields(p, m_tmpl.footer, m_tmpl.footerColumns, y + mm(2));
    if (!m_tmpl.pageNumber.isEmpty()) {
        QString text = m_tmpl.pageNumber;
        // The closing brace keeps the two marks apart, so this does not touch {pages}. On the
        // first of three pages "{page}/{pages}" becomes "1/3".
        text.replace(QStringLiteral("{page}"), QString::number(page + 1));
        text.replace(QStringLiteral("{pages}"), QString::number(m_pages.size()));
        p.setFont(m_tmpl.smallFont.font());
        const QFontMetricsF fm(p.font(), p.device());
        p.drawText(QRectF(m_area.left(), m_area.bottom() - fm.height(), m_area.width(), fm.height()), Qt::AlignCenter,
                   text);
    }
    p.restore();
}

void ReportRenderer::paintAll(QPagedPaintDevice* device, QPainter& p)
{
    // The painter must already be active on `device`. The area starts at 0,0 because a paged
    // device's origin and size already lie within its margins.
    layout(device, QRectF(0, 0, device->width(), device->height()));
    for (int i = 0; i < m_pages.size(); ++i) {
        // The device begins with a page open, so new ones are asked for only between pages.
        if (i > 0)
            device->newPage();
        paintPage(p, i);
    }
}

QList<QFont> ReportRenderer::fonts() const
{
    // Caption and sum rows are drawn in bold, so the bold body font belongs in the list given to
    // the PDF repair.
    QFont bold = m_tmpl.bodyFont.font();
    bold.setBold(true);
    return {m_tmpl.titleFont.font(), m_tmpl.bodyFont.font(), bold, m_tmpl.smallFont.font()};
}

bool ReportRenderer::renderPdf(const QString& path, QString* error, const QPageLayout* layout)
{
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        // A layout passed in replaces the template's paper, direction and margins for this file.
        writer.setPageLayout(layout ? *layout : pageLayout());
        writer.setTitle(titleText());
        writer.setCreator(QStringLiteral("mirl"));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error)
                *error = path;
            return false;
        }
        paintAll(&writer, p);
        if (!p.end() || QFileInfo(path).size() <= 0) {
            if (error)
                *error = path;
            return false;
        }
    }  // the writer has closed the file
    return pdftext::repair(path, fonts(), error);
}

QImage ReportRenderer::renderPageImage(int page, int dpi)
{
    const QPageLayout pl = pageLayout();
    QImage img(pl.fullRectPixels(dpi).size(), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dpi become 3780 dots per metre. The image takes its logical
    // resolution from this, so it has to be set before layout measures any font on it.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The image covers the whole sheet, so the area here is offset by the margins, unlike in
    // paintAll. Each call lays the report out anew and replaces the stored pages.
    layout(&img, QRectF(pl.paintRectPixels(dpi)));
    paintPage(p, page);
    return img;
}
