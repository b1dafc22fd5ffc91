/*
 * Builds a top-up receipt as a list of positioned rows and then paints that list onto a paged
 * device. printPdf() hands paint() to receipt::writePdf as a callback. paint() measures the
 * wrapped title first, because rows() needs its line count to place everything below it. Row
 * height and wrapping both come from receiptFont(), so measuring and drawing must keep using that
 * one font.
 */
#include "printing/TopUpReceipt.h"

#include "printing/ReportTemplate.h"
#include "printing/WrappedText.h"

#include <QFontMetrics>
#include <QPainter>

namespace topupreceipt {

namespace {
const QString kTitle = QStringLiteral("充值收据");
// The store name and title, centred and wrapped in this box.
const QRect kTitleBox(QPoint(2, 0), QPoint(400, 1000));

QFont receiptFont()
{
    QFont f(report::resolveFamily(QStringLiteral("宋体")));
    f.setPointSizeF(9.6);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return receipt::tillFont(f);
}
}  // namespace

QList<receipt::Row> rows(const Values& v, int h, int titleLines)
{
    using receipt::Row;
    QList<Row> out;
    // Three rows are the title's; a longer one moves the rest down.
    const int shift = qMax(0, titleLines - 3);
    out.append({Row::Title, -1, 0, kTitleBox, v.store + kTitle});
    const QStringList lines = {QStringLiteral("流 水 号:") + v.serial, QStringLiteral("收 银 员:") + v.cashier,
                               QStringLiteral("卡 编 号:") + v.card,   QStringLiteral("持 卡 人:") + v.holder,
                               QStringLiteral("交易时间:") + v.time,   QString(36, QLatin1Char('-')),
                               QStringLiteral("卡内金额:") + v.before, QStringLiteral("充值金额:") + v.credited,
                               QStringLiteral("卡内总额:") + v.after,  QStringLiteral("收取现金:") + v.cash};
    // With h = 20 and a title of five lines, shift is 2, so the first line (i = 0) lands on row 5
    // at y = 102.
    for (int i = 0; i < lines.size(); ++i)
        out.append({Row::Text, 3 + i + shift, 0, QRect(2, (3 + i + shift) * h + 2, 1000, h), lines[i]});
    // An empty footer adds no row. Both corner points belong to a QRect, so with h = 20 and no
    // shift the box runs from y = 342 to y = 764.
    if (!v.footer.isEmpty())
        out.append({Row::Wrapped, 17 + shift, 0, QRect(QPoint(2, (17 + shift) * h + 2), QPoint(400, (38 + shift) * h + 4)), v.footer});
    return out;
}

bool paint(QPagedPaintDevice* device, const Values& v, QString* error)
{
    QPainter p;
    if (!receipt::beginPainting(p, device, error))
        return false;
    const QFont font = receiptFont();
    p.setFont(font);
    const int h = QFontMetrics(font, device).height();
    const QString title = v.store + kTitle;
    // The title is measured with the same text, font and width it is drawn with below; a
    // difference would let it run into the rows or leave a gap.
    for (const receipt::Row& r : rows(v, h, wrappedtext::lines(font, device, kTitleBox.width(), title))) {
        switch (r.kind) {
        // A line that does not fit its box whole is left off, not cut through.
        case receipt::Row::Title: wrappedtext::draw(&p, font, device, r.box, r.text, true, true); break;
        case receipt::Row::Text: receipt::drawLine(p, r); break;
        case receipt::Row::Wrapped: wrappedtext::draw(&p, font, device, r.box, r.text, false, true); break;
        }
    }
    return p.end();
}

bool printPdf(const QString& path, const Values& v, QString* error)
{
    return receipt::writePdf(path, [&](QPagedPaintDevice* pdf) { return paint(pdf, v, error); }, {receiptFont()}, error);
}
}
