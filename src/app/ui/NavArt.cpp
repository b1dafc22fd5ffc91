/*
 * Paints a set of glyphs in code, so the pictures need no image files. icon() and plain() each
 * make a transparent pixmap, hand it to draw() with a target rectangle and wrap the result as a
 * QIcon; appIcon() is icon() with a fixed glyph and colour. draw() maps a 100 by 100 box onto the
 * rectangle, sets the pen and a translucent fill colour, and one switch case paints the glyph,
 * partly through the small helpers. The helpers take pen and brush as they find them, so a case
 * chooses between filled and outlined before it calls one.
 */
#include "app/ui/NavArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace navart {
namespace {
// Everything is drawn in a 100 x 100 box that the painter scales.
void person(QPainter& p, qreal cx, qreal top, qreal s)
{
    // The figure is 44 * s wide and ends 52 * s below `top`. With top 16 and s 1.5 the head is
    // centred at y 34 with radius 16.5 and the shoulders end at y 94.
    p.drawEllipse(QPointF(cx, top + 12 * s), 11 * s, 11 * s);
    QPainterPath body;
    body.moveTo(cx - 22 * s, top + 52 * s);
    // A cubic goes only three quarters of the way to control points at one height, so the
    // shoulders peak at top + 32.5 * s, clear of the head, which ends at top + 23 * s.
    body.cubicTo(cx - 22 * s, top + 26 * s, cx + 22 * s, top + 26 * s, cx + 22 * s, top + 52 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void sheet(QPainter& p, const QRectF& r)
{
    p.drawRoundedRect(r, 4, 4);
}

void lines(QPainter& p, qreal x, qreal y, qreal w, int n, qreal gap)
{
    // Odd rows stop a quarter short, so the rows read as text: with x 30 and w 40 they end at 70,
    // 60, 70, 60.
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w - (i % 2) * w / 4, y + i * gap));
}

void bars(QPainter& p, const QList<qreal>& heights)
{
    // Bars are 13 wide on a step of 17, so four of them start at 18, 35, 52 and 69 and end at 82.
    // A fifth would reach 99, past the base line's end at 90.
    qreal x = 18;
    for (qreal h : heights) {
        p.drawRect(QRectF(x, 84 - h, 13, h));
        x += 17;
    }
    p.drawLine(QPointF(12, 86), QPointF(90, 86));
}

void coin(QPainter& p, qreal cx, qreal cy, qreal r)
{
    p.drawEllipse(QPointF(cx, cy), r, r);
    QFont f = p.font();
    // The size is in box units and scales with the rest; r 16 gives int(20.8) = 20. The font stays
    // on the painter until draw() restores it.
    f.setPixelSize(int(r * 1.3));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(cx - r, cy - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("¥"));
}
}

void draw(QPainter& p, Glyph g, const QRectF& r, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the offset in the caller's units. Width and height scale
    // separately, so a rectangle that is not square stretches the glyph.
    p.translate(r.topLeft());
    p.scale(r.width() / 100.0, r.height() / 100.0);
    // The pen width scales too: 6 is about 1.8 pixels in a 48 pixel icon(), but only 0.84 in a 16
    // pixel plain(), so the glyphs meant for that size set a wider pen of their own.
    QPen pen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Alpha 60 of 255 is a little under a quarter cover and replaces any alpha `ink` has. Where
    // filled shapes overlap, the tint adds up and looks denser.
    const QColor fill = QColor(ink.red(), ink.green(), ink.blue(), 60);

    // There is no default case, so a compiler can warn about a Glyph without a picture. A case
    // must leave by break, not return, to reach the restore() at the end.
    switch (g) {
    case Glyph::Product: {  // a price tag
        QPainterPath tag;
        tag.moveTo(50, 12);
        tag.lineTo(88, 12);
        tag.lineTo(88, 50);
        tag.lineTo(46, 92);
        tag.lineTo(8, 54);
        tag.closeSubpath();
        p.setBrush(fill);
        p.drawPath(tag);
        p.drawEllipse(QPointF(72, 28), 6, 6);
        break;
    }
    case Glyph::Warehouse: {
        QPainterPath roof;
        roof.moveTo(8, 42);
        roof.lineTo(50, 12);
        roof.lineTo(92, 42);
        // Filling treats an open path as closed, so the roof is drawn while the brush is still
        // off.
        p.drawPath(roof);
        p.setBrush(fill);
        p.drawRect(QRectF(18, 42, 64, 46));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(36, 58, 28, 30));
        p.drawLine(QPointF(36, 68), QPointF(64, 68));
        p.drawLine(QPointF(36, 78), QPointF(64, 78));
        break;
    }
    case Glyph::Employee:
        p.setBrush(fill);
        person(p, 50, 16, 1.5);
        p.drawLine(QPointF(50, 62), QPointF(50, 80));
        break;
    case Glyph::Customer:
        p.setBrush(fill);
        person(p, 36, 22, 1.1);
        person(p, 66, 28, 1.1);
        break;
    case Glyph::Partner:
        p.setBrush(fill);
        p.drawRect(QRectF(16, 20, 40, 70));
        p.drawRect(QRectF(56, 44, 28, 46));
        p.setBrush(Qt::NoBrush);
        // The 6 wide pen covers a 6 by 6 square completely, so each window comes out as a solid 12
        // by 12 block, with 4 units between neighbours.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(24 + col * 16, 30 + row * 16, 6, 6));
        break;
    case Glyph::Retail: {  // a till
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(12, 50, 76, 38), 6, 6);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(26, 18, 48, 24));
        lines(p, 22, 62, 56, 2, 12);
        break;
    }
    case Glyph::Sale:
        p.setBrush(fill);
        sheet(p, QRectF(20, 10, 56, 80));
        p.setBrush(Qt::NoBrush);
        lines(p, 30, 28, 36, 3, 14);
        // The brush is off by now, so the sheet's edge shows through the coin.
        coin(p, 74, 74, 16);
        break;
    case Glyph::Settle:
        p.setBrush(fill);
        sheet(p, QRectF(16, 12, 54, 74));
        p.setBrush(Qt::NoBrush);
        lines(p, 26, 30, 34, 3, 14);
        // The tick runs out over the sheet's right edge at x 70. A polyline is not filled,
        // whatever the brush.
        p.drawPolyline(QPolygonF({QPointF(56, 70), QPointF(68, 82), QPointF(90, 56)}));
        break;
    case Glyph::SalesStatus:
        p.setBrush(fill);
        bars(p, {30, 52, 40, 64});
        break;
    case Glyph::SalesLines:
        p.setBrush(fill);
        sheet(p, QRectF(14, 12, 72, 76));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            // With the round cap a point becomes a dot as wide as the pen.
            p.drawPoint(QPointF(26, 30 + i * 14));
            p.drawLine(QPointF(36, 30 + i * 14), QPointF(74, 30 + i * 14));
        }
        break;
    case Glyph::Profit:
        p.drawPolyline(QPolygonF({QPointF(10, 80), QPointF(34, 56), QPointF(52, 68), QPointF(88, 26)}));
        p.drawPolyline(QPolygonF({QPointF(68, 26), QPointF(88, 26), QPointF(88, 46)}));
        p.setBrush(fill);
        coin(p, 30, 28, 16);
        break;
    case Glyph::Stock: {  // stacked boxes
        p.setBrush(fill);
        // The boxes lie 4 apart, but each outline reaches 3 outwards, so neighbouring outlines
        // merge and the stack looks closed.
        p.drawRect(QRectF(14, 54, 34, 32));
        p.drawRect(QRectF(52, 54, 34, 32));
        p.drawRect(QRectF(33, 18, 34, 32));
        break;
    }
    case Glyph::Summary:
        p.setBrush(fill);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // pie starts at twelve o'clock and covers 250 degrees, which leaves a 110 degree slice at
        // the upper right to the plain outline below.
        p.drawPie(QRectF(14, 14, 72, 72), 90 * 16, 250 * 16);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 14, 72, 72));
        break;
    case Glyph::Movement:
        p.drawLine(QPointF(14, 34), QPointF(80, 34));
        p.drawPolyline(QPolygonF({QPointF(66, 20), QPointF(82, 34), QPointF(66, 48)}));
        p.drawLine(QPointF(86, 68), QPointF(20, 68));
        p.drawPolyline(QPolygonF({QPointF(34, 54), QPointF(18, 68), QPointF(34, 82)}));
        break;
    case Glyph::Stocktake:
        p.setBrush(fill);
        sheet(p, QRectF(18, 16, 60, 76));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(36, 8, 24, 14));
        for (int i = 0; i < 3; ++i)
            p.drawPolyline(QPolygonF({QPointF(28, 40 + i * 16), QPointF(33, 45 + i * 16), QPointF(40, 36 + i * 16)}));
        // Start 40 and gap 16 match the ticks above; change them together or the rows drift apart.
        lines(p, 48, 40, 22, 3, 16);
        break;
    case Glyph::Alarm: {
        QPainterPath bell;
        bell.moveTo(22, 72);
        bell.cubicTo(30, 60, 26, 22, 50, 20);
        bell.cubicTo(74, 22, 70, 60, 78, 72);
        bell.closeSubpath();
        p.setBrush(fill);
        p.drawPath(bell);
        p.drawEllipse(QPointF(50, 82), 7, 7);
        p.drawLine(QPointF(50, 10), QPointF(50, 20));
        break;
    }
    case Glyph::ImportCounts:  // an arrow into a tray, heavy: shown at 16 pixels
        // In a 16 pixel plain() this pen is about 2 pixels wide (14 * 0.14).
        p.setPen(QPen(ink, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, 60), QPointF(10, 88), QPointF(90, 88), QPointF(90, 60)}));
        p.drawLine(QPointF(50, 8), QPointF(50, 64));
        p.drawPolyline(QPolygonF({QPointF(30, 44), QPointF(50, 66), QPointF(70, 44)}));
        break;
    case Glyph::Differences:  // a funnel
        p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Solid ink instead of the translucent fill, which would be faint at a small size.
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(8, 12), QPointF(92, 12), QPointF(60, 50), QPointF(60, 84), QPointF(40, 92),
                                 QPointF(40, 50)}));
        break;
    case Glyph::UserCenter:
        p.setBrush(fill);
        p.drawEllipse(QRectF(12, 12, 76, 76));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(32, 12, 36, 76));
        p.drawLine(QPointF(12, 50), QPointF(88, 50));
        break;
    case Glyph::Mobile:
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(28, 8, 44, 84), 8, 8);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(44, 18), QPointF(56, 18));
        p.drawEllipse(QPointF(50, 80), 4, 4);
        break;
    case Glyph::Operator:
        p.setBrush(fill);
        person(p, 34, 24, 1.1);
        p.setBrush(Qt::NoBrush);
        // The arc starts at 30 degrees, near (85.6, 39), where the arrowhead below has its tip at
        // (86, 40). Moving the arc or its start angle means moving the head as well.
        p.drawArc(QRectF(52, 30, 36, 36), 30 * 16, 260 * 16);
        p.drawPolyline(QPolygonF({QPointF(84, 26), QPointF(86, 40), QPointF(74, 38)}));
        break;
    case Glyph::Password:
        p.setBrush(fill);
        p.drawEllipse(QPointF(32, 50), 18, 18);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(50, 50), QPointF(90, 50));
        p.drawLine(QPointF(78, 50), QPointF(78, 64));
        p.drawLine(QPointF(88, 50), QPointF(88, 60));
        break;
    case Glyph::Rights: {
        QPainterPath shield;
        shield.moveTo(50, 8);
        shield.lineTo(86, 20);
        shield.cubicTo(86, 56, 70, 80, 50, 92);
        shield.cubicTo(30, 80, 14, 56, 14, 20);
        shield.closeSubpath();
        p.setBrush(fill);
        p.drawPath(shield);
        p.drawPolyline(QPolygonF({QPointF(34, 50), QPointF(46, 62), QPointF(68, 38)}));
        break;
    }
    case Glyph::LoginLog:
    case Glyph::Journal:
        p.setBrush(fill);
        sheet(p, QRectF(18, 10, 64, 80));
        p.setBrush(Qt::NoBrush);
        lines(p, 30, 30, 40, 4, 14);
        break;
    case Glyph::Restore:
        // Starting at 60 degrees puts the open end near (66, 22), at the arrowhead's tip; the 290
        // degree span leaves a gap of 70.
        p.drawArc(QRectF(18, 18, 64, 64), 60 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({QPointF(56, 12), QPointF(68, 22), QPointF(56, 34)}));
        break;
    case Glyph::Community:
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(10, 14, 56, 38), 10, 10);
        p.drawRoundedRect(QRectF(36, 46, 54, 34), 10, 10);
        break;
    case Glyph::Help: {
        p.setBrush(fill);
        p.drawEllipse(QRectF(12, 12, 76, 76));
        QFont f = p.font();
        f.setPixelSize(52);
        f.setBold(true);
        p.setFont(f);
        // Text takes its colour from the pen, so the mark is in full ink although the brush is
        // translucent.
        p.drawText(QRectF(12, 12, 76, 76), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Upgrade:
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({QPointF(50, 10), QPointF(86, 48), QPointF(64, 48), QPointF(64, 88), QPointF(36, 88),
                                 QPointF(36, 48), QPointF(14, 48)}));
        break;
    case Glyph::Member:
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(10, 24, 80, 52), 8, 8);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(10, 40), QPointF(90, 40));
        p.drawLine(QPointF(22, 60), QPointF(48, 60));
        break;
    case Glyph::Exit:
        // From 120 degrees over 300 the arc ends at 60, which leaves a gap centred on the top for
        // the upright stroke.
        p.drawArc(QRectF(18, 20, 64, 64), 120 * 16, 300 * 16);
        p.drawLine(QPointF(50, 10), QPointF(50, 48));
        break;
    case Glyph::SignIn:  // a person and, at their side, the key of the password
        p.setBrush(fill);
        person(p, 32, 8, 1.1);
        p.drawEllipse(QPointF(60, 78), 10, 10);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(70, 78), QPointF(94, 78));
        p.drawLine(QPointF(88, 78), QPointF(88, 90));
        break;
    case Glyph::Account:  // the store's card: a person beside its lines
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(6, 18, 88, 64), 8, 8);
        person(p, 30, 28, 0.9);
        p.setBrush(Qt::NoBrush);
        lines(p, 54, 38, 30, 3, 14);
        break;
    case Glyph::Done:
        p.setBrush(fill);
        p.drawEllipse(QRectF(10, 10, 80, 80));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(30, 52), QPointF(44, 66), QPointF(70, 36)}));
        break;
    // Drawn heavy: they are shown at 16 pixels.
    case Glyph::AddRow:
        // The round caps add half the pen width, so the arms reach from 6 to 94 and stay inside
        // the box.
        p.setPen(QPen(ink, 16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 14), QPointF(50, 86));
        p.drawLine(QPointF(14, 50), QPointF(86, 50));
        break;
    case Glyph::ClearRow:  // a minus bar, the add's plus without its upright
        p.setPen(QPen(ink, 16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 50), QPointF(86, 50));
        break;
    case Glyph::Sum:
        // Square caps and mitred joins keep the corners sharp, where the default pen would round
        // them.
        p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(QPolygonF({QPointF(80, 22), QPointF(80, 12), QPointF(20, 12), QPointF(52, 50), QPointF(20, 88),
                                  QPointF(80, 88), QPointF(80, 78)}));
        break;
    case Glyph::Configure: {  // a cog
        p.setPen(QPen(ink, 18, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            // rotate() adds to the current transform, so each tooth starts again from the saved
            // one; without this the angles would pile up.
            p.save();
            p.translate(50, 50);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -28), QPointF(0, -48));
            p.restore();
        }
        // The ring covers radii 18 to 34 and so overlaps the teeth, which start at 28; no gap
        // shows between them.
        p.setPen(QPen(ink, 16));
        p.drawEllipse(QPointF(50, 50), 26, 26);
        break;
    }
    case Glyph::Close:
        p.setPen(QPen(ink, 10));
        p.drawEllipse(QRectF(8, 8, 84, 84));
        p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(34, 34), QPointF(66, 66));
        p.drawLine(QPointF(66, 34), QPointF(34, 66));
        break;
    case Glyph::FontFace: {
        QFont f = p.font();
        f.setPixelSize(70);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    }
    // Gives the caller back its transform, pen, brush, font and render hints, all of which the
    // cases change freely.
    p.restore();
}

QIcon icon(Glyph g, const QColor& tile, int size)
{
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, tile.lighter(130));
    grad.setColorAt(1, tile);
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    // The corner radius follows the size: 8 for a 48 pixel icon. The glyph then gets the middle 64
    // percent, here about 30.7 pixels from an offset of 8.64.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
    draw(p, g, QRectF(size * 0.18, size * 0.18, size * 0.64, size * 0.64), Qt::white);
    return QIcon(pm);
}

QIcon plain(Glyph g, const QColor& ink, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // One pixel is kept free on each side, so 16 pixels leave 14 for the box, a scale of 0.14.
    draw(p, g, QRectF(1, 1, size - 2, size - 2), ink);
    return QIcon(pm);
}

QIcon appIcon(int size) { return icon(Glyph::Retail, QColor(0x2b, 0x6c, 0xb0), size); }
}
