/*
 * Turns a receipt's layout and values into placed rows and draws them page by page. layoutRows
 * does the placing from plain numbers and two measuring callbacks, without a painter; paint
 * measures the fonts, supplies the callbacks and draws the result, and printPdf runs that same
 * paint through writePdf. Positions are in till printer's dots, which the scale set in
 * beginPainting maps onto the device. Fonts and page height must therefore go through tillFont and
 * tillHeight before they are used with these positions.
 */
#include "printing/ReceiptPrinter.h"
#include "app/Gbk.h"
#include "printing/PdfTextMap.h"
#include "printing/WrappedText.h"
#include "printing/ReportTemplate.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QtMath>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace receipt {

namespace {
const QString kRule = QStringLiteral("------------------------------------");
constexpr int kTitleLeft = 2, kTitleRight = 400, kTitleBottom = 2000;
constexpr int kNoteRight = 400;
// The box a long goods name wraps in: x 2 to 240.
constexpr int kNameWidth = 238;

// A size of zero or less falls back to 9 points. A size of 105 is 10.5 points, which tillFont
// turns into 30 dots (10.5 * 203 / 72 = 29.6).
QFont fontOf(const QString& face, int tenths)
{
    QFont f(report::resolveFamily(face));
    f.setPointSizeF(tenths > 0 ? tenths / 10.0 : 9.0);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return tillFont(f);
}
}

QList<Row> layoutRows(const Layout& l, const Values& v, const Metrics& m, const Columns& c, const LineCount& lines,
                      const TextWidth& width)
{
    const int h = qMax(1, m.lineHeight), w = m.charWidth;
    const int textH = m.textLineHeight > 0 ? m.textLineHeight : h;
    const int titleTop = l.logo == 1 ? 200 : 0;
    // The header's row 3 stands below the title, however many lines it takes.
    const int top = l.logo == 1 ? 155 : 2;
    // How far the title reaches past the top of row 3, then rounded up to whole rows. Without a
    // logo, at h 30 and a title 100 high, it is 100 - 92 = 8, so y0 becomes 32 and row 3 starts at
    // 122.
    const int below = titleTop + m.titleHeight - (top + 3 * h);
    const int y0 = top + (below > 0 ? (below + h - 1) / h * h : 0);
    // Lines per page.
    const int perPage = qMax(8, (m.pageHeight - (y0 - top)) / h - 3);
    QList<Row> rows;
    rows.append({Row::Title, -1, 0, QRect(QPoint(kTitleLeft, titleTop), QPoint(kTitleRight, kTitleBottom)), v.store + l.title});

    // Later pages start at y0 too: with 50 rows a page, row 50 stands where row 0 would on the
    // first.
    const auto y = [&](int line) { return y0 + (line % perPage) * h; };
    const auto text = [&](int line, int x, const QString& t) {
        rows.append({Row::Text, line, line / perPage, QRect(x, y(line), qMax(kTitleRight, 40 * w), h), t});
    };
    // A block of `count` lines starting at `line` stays on one page.
    const auto fit = [&](int line, int count) {
        // With 50 rows a page, a block of 3 at row 48 has 2 rows left and moves to row 50, the top
        // of the next page. A block longer than a whole page stays where it is, as moving would
        // not help. Callers must go on from the returned row.
        const int left = perPage - line % perPage;
        return count > left && count <= perPage ? line + left : line;
    };
    // The receipt rows that `count` wrapped lines take: the first on its
    // row, the others at the body font's line height below it.
    const auto rowsOf = [&](int count) { return 1 + ((count - 1) * textH + h - 1) / h; };
    // Its box holds every line whole: the painting cuts nothing.
    const auto wrapped = [&](int line, int boxWidth, int count, const QString& t) {
        rows.append({Row::Wrapped, line, line / perPage, QRect(2, y(line), boxWidth, count * textH), t});
    };

    text(3, 2, l.number + v.number);
    text(4, 2, l.cashier + v.cashier);
    text(5, 2, l.payMethod + v.payMethod);
    text(6, 2, l.time + v.time);
    text(7, 2, kRule);
    text(8, 2, l.nameColumn);
    text(8, c.quantityCaption * w + 2, l.quantityColumn);
    text(8, (c.amountCaption < 0 ? c.amount : c.amountCaption) * w + 2, l.amountColumn);

    // A name keeps half a character clear of its quantity, within the
    // long names' box.
    const int quantityX = c.quantity * w + 2;
    // With the sale columns and w 12 the quantity stands at 170, which leaves 170 - 2 - 6 = 162
    // dots for the name.
    const int nameRoom = qBound(w, quantityX - 2 - w / 2, kNameWidth);
    int line = 9;
    for (const Item& it : v.items) {
        const int count = qMax(1, lines(it.name, nameRoom));
        // Both tests count: the name must be within the byte limit and also fit on one measured
        // line. GBK takes two bytes for a Chinese character, so a limit of 12 is six of them.
        const bool shortName = gbk::encode(it.name).size() <= c.nameBytes && count == 1;
        const int taken = shortName ? 1 : rowsOf(count);
        // Moved before anything is placed, so that the name, its quantity and its amount land on
        // the same page.
        line = fit(line, taken);
        if (shortName)
            text(line, 2, it.name);
        else
            wrapped(line, nameRoom, count, it.name);
        text(line, quantityX, it.quantity);
        const int amountX = c.amount * w + 2;
        // With w 12 the sale amount stands at 218; a quantity 60 wide at 170 pushes it to 170 + 60
        // + 6 = 236. Without the callback it keeps its column.
        text(line, width ? qMax(amountX, quantityX + width(it.quantity) + w / 2) : amountX, it.amount);
        line += taken;
    }
    // The empty rows, then the rule and the totals.
    line += c.gap;
    text(line++, 2, kRule);
    text(line++, 2, l.discount + v.discount);
    const bool refund = !v.refundCard.isEmpty();
    if (v.card) {
        text(line++, 2, kCardBefore + v.cardBefore);
        text(line++, 2, kCardPaid + v.cardPaid);
        text(line++, 2, kCardAfter + v.cardAfter);
    } else if (!refund || !v.refundAll) {
        // Beside a card refund they are the money's part alone, and say so.
        const QString cash = refund ? kRefundCash : QString();
        text(line++, 2, cash + l.received + v.received);
        text(line++, 2, cash + l.tendered + v.tendered);
        text(line++, 2, l.change + v.change);
    }
    if (refund) {
        text(line++, 2, kRefundCard + v.refundCard);
        text(line++, 2, kRefundAmount + v.refundAmount);
        text(line++, 2, kCardAfter + v.refundAfter);
    }
    if (v.memberBlock) {
        const QString none = QStringLiteral("-");
        text(line++, 2, l.memberCard + (v.hasMember ? v.memberCard : none));
        text(line++, 2, l.memberName + (v.hasMember ? v.memberName : none));
        text(line++, 2, l.memberSpent + (v.hasMember ? v.memberSpent : none));
        text(line++, 2, l.memberPoints + (v.hasMember ? v.memberPoints : none));
    }
    if (!l.note.isEmpty()) {
        const int count = qMax(1, lines(l.note, kNoteRight - 2));
        line = fit(line, rowsOf(count));
        wrapped(line, kNoteRight - 2, count, l.note);
    }
    return rows;
}

QRect picturePlacement(int width, int height)
{
    // A picture of 250 x 100 is drawn at 125 x 50, one of 600 x 300 at 200 x 100. The case of
    // exactly 300 is taken out before the halving test.
    const int x = width <= 100 ? 48 : 30;
    if (width <= 200 || width == 300)
        return QRect(x, 0, width, height);
    if (width < 300)
        return QRect(x, 0, width / 2, height / 2);
    return QRect(x, 0, width / 3, height / 3);
}

bool beginPainting(QPainter& p, QPagedPaintDevice* device, QString* error)
{
    if (p.begin(device)) {
        // On a 600 dpi device one unit becomes about 2.96 device pixels; at 203 dpi the factor is
        // 1.
        p.scale(device->logicalDpiX() / double(kTillDpi), device->logicalDpiY() / double(kTillDpi));
        return true;
    }
    if (error)
        *error = QStringLiteral("无法开始打印小票");
    return false;
}

QFont tillFont(QFont font)
{
    // A point size as the till printer makes it: its own dots, which the
    // painter's scale then maps onto the device.
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * kTillDpi / 72.0)));
    return font;
}

int tillHeight(const QPaintDevice* device)
{
    // The reverse of the painter's scale: 6000 pixels at 600 dpi are 2030 dots.
    return qRound(device->height() * double(kTillDpi) / qMax(1, device->logicalDpiY()));
}

void drawLine(QPainter& p, const Row& r)
{
    p.drawText(r.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, r.text);
}

bool writePdf(const QString& path, const std::function<bool(QPagedPaintDevice*)>& paint, const QList<QFont>& fonts,
              QString* error)
{
    {
        // The writer lives in a block of its own so that it is gone, and the file closed, before
        // the size is checked and the text repaired.
        QPdfWriter writer(path);
        // A till printer's resolution on 80 mm paper.
        writer.setResolution(203);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        writer.setCreator(QStringLiteral("mirl"));
        // `paint` reports its own error; only false is passed on here.
        if (!paint(&writer))
            return false;
    }
    if (QFileInfo(path).size() <= 0) {
        if (error)
            *error = path;
        return false;
    }
    return pdftext::repair(path, fonts, error);
}

bool paint(QPagedPaintDevice* device, const Layout& l, const Values& v, const Columns& c, QString* error)
{
    QPainter p;
    if (!beginPainting(p, device, error))
        return false;
    // H and W of the device's own font, before the receipt's fonts.
    const QFontMetrics deviceFont(tillFont(p.font()), device);
    if (l.logo == 1) {
        const QImage picture = QImage::fromData(l.picture);
        if (!picture.isNull())
            p.drawImage(picturePlacement(picture.width(), picture.height()), picture);
    }
    const QFont title = fontOf(l.titleFace, l.titleSize), body = fontOf(l.bodyFace, l.bodySize);
    const QFontMetrics bodyMetrics(body, device);
    // The box runs from x 2 to 400 with both edges included, hence the + 1. This width must match
    // the title row's box, or the counted height would differ from the drawn one.
    const int titleLines = wrappedtext::lines(title, device, kTitleRight - kTitleLeft + 1, v.store + l.title);
    const Metrics m{deviceFont.height(), deviceFont.averageCharWidth(), tillHeight(device), bodyMetrics.height(),
                    qCeil(titleLines * QFontMetricsF(title, device).height())};
    const LineCount lines = [&](const QString& text, int width) {
        return qMax(1, wrappedtext::lines(body, device, width, text));
    };
    const TextWidth textWidth = [&](const QString& text) { return bodyMetrics.horizontalAdvance(text); };
    int page = 0;
    for (const Row& r : layoutRows(l, v, m, c, lines, textWidth)) {
        // Rows come with ascending pages, since the row number only grows. A loop is needed
        // because a wrapped text longer than a page can make the next row skip one.
        while (r.page > page) {
            device->newPage();
            ++page;
        }
        p.setFont(r.kind == Row::Title ? title : body);
        switch (r.kind) {
        case Row::Title: wrappedtext::draw(&p, title, device, r.box, r.text, true); break;
        case Row::Text: drawLine(p, r); break;
        case Row::Wrapped: wrappedtext::draw(&p, body, device, r.box, r.text); break;
        }
    }
    return p.end();
}

bool printPdf(const QString& path, const Layout& l, const Values& v, const Columns& c, QString* error)
{
    // The fonts are built with the same calls as in paint, so that the repair gets the ones the
    // text was drawn with.
    return writePdf(path, [&](QPagedPaintDevice* pdf) { return paint(pdf, l, v, c, error); },
                    {fontOf(l.titleFace, l.titleSize), fontOf(l.bodyFace, l.bodySize)}, error);
}
}
