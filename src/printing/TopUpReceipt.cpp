#include "printing/TopUpReceipt.h"

#include "printing/ReportTemplate.h"
#include "printing/WrappedText.h"

#include <QFontMetrics>
#include <QPainter>

namespace topupreceipt {

namespace {
QFont receiptFont()
{
    QFont f(report::resolveFamily(QStringLiteral("宋体")));
    f.setPointSizeF(9.6);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return receipt::tillFont(f);
}
}  // namespace

QList<receipt::Row> rows(const Values& v, int h)
{
    using receipt::Row;
    QList<Row> out;
    out.append({Row::Title, -1, 0, QRect(QPoint(2, 0), QPoint(400, 1000)), v.store + QStringLiteral("充值收据")});
    const QStringList lines = {QStringLiteral("流 水 号:") + v.serial, QStringLiteral("收 银 员:") + v.cashier,
                               QStringLiteral("卡 编 号:") + v.card,   QStringLiteral("持 卡 人:") + v.holder,
                               QStringLiteral("交易时间:") + v.time,   QString(36, QLatin1Char('-')),
                               QStringLiteral("卡内金额:") + v.before, QStringLiteral("充值金额:") + v.credited,
                               QStringLiteral("卡内总额:") + v.after,  QStringLiteral("收取现金:") + v.cash};
    for (int i = 0; i < lines.size(); ++i)
        out.append({Row::Text, 3 + i, 0, QRect(2, (3 + i) * h + 2, 1000, h), lines[i]});
    if (!v.footer.isEmpty())
        out.append({Row::Wrapped, 17, 0, QRect(QPoint(2, 17 * h + 2), QPoint(400, 38 * h + 4)), v.footer});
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
    for (const receipt::Row& r : rows(v, h)) {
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
