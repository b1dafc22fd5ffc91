/*
 * Wraps a text with QTextLayout and can paint the result. draw() lays out the whole text first and
 * paints in a second pass; lines() runs the same layout with a null painter, so a count and a
 * later drawing agree for the same font, device, width and text.
 */
#include "printing/WrappedText.h"

#include <QPainter>
#include <QTextLayout>

namespace wrappedtext {

int draw(QPainter* p, const QFont& font, const QPaintDevice* device, const QRectF& box, const QString& text, bool centred,
         bool wholeLines)
{
    QString broken = text;
    // QTextLayout breaks a line at the separator character, not at a newline.
    broken.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(broken, font, device);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(centred ? (box.width() - line.naturalTextWidth()) / 2 : 0, y));
        y += line.height();
    }
    layout.endLayout();
    if (p) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (wholeLines && line.y() + line.height() > box.height())
                break;
            line.draw(p, box.topLeft());
        }
    }
    // Includes the lines that wholeLines left undrawn.
    return layout.lineCount();
}

int lines(const QFont& font, const QPaintDevice* device, double width, const QString& text)
{
    return draw(nullptr, font, device, QRectF(0, 0, width, 0), text);
}
}
