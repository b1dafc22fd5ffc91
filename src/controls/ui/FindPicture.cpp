/*
 * Paints a whole push button by hand, without calling the style's own drawing: the rounded face,
 * the caption and the focus outline. No hover flag is stored; each paint asks the button for its
 * mouse, pressed, enabled and focus state, and the enter and leave handlers just ask for a new
 * paint.
 */
#include "controls/ui/FindPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// The face's colours at its top and at its bottom, plain or lit.
QColor faceTop(bool lit) { return lit ? QColor(125, 180, 250) : QColor(60, 125, 220); }
QColor faceBottom(bool lit) { return lit ? QColor(70, 140, 235) : QColor(20, 75, 175); }
}

CFindPicture::CFindPicture(QWidget* parent) : QPushButton(QStringLiteral("快速查询"), parent)
{
    setFixedSize(70, 30);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}


// At 70 x 30 the face runs from 1.5 to 68.5 across, and from 2.5 to 69.5 when pressed. The outline
// adds half a pixel, so even the sunk face ends at 70, just inside the widget.
void CFindPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lit = underMouse() && isEnabled();
    // Pressed, the face sinks by a pixel.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5).translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, faceTop(lit));
    fill.setColorAt(1, faceBottom(lit));
    QPainterPath path;
    path.addRoundedRect(face, 7, 7);
    p.fillPath(path, fill);
    p.setPen(QPen(faceBottom(false).darker(130), 1));
    p.drawPath(path);
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(face, Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(3, 3, -3, -3), 5, 5);
    }
}

void CFindPicture::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    update();
}

void CFindPicture::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    update();
}
