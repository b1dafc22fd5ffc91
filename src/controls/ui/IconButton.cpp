/*
 * Draws a flat button by hand from stored colours, an icon and a caption. paintEvent picks the
 * colours from the button's state and takes the icon's place from iconRect, which then also
 * decides where the caption starts. m_hover is the class's own flag rather than the widget's mouse
 * state: entering sets it, and leaving, losing the focus, being disabled or the window going
 * inactive clears it.
 */
#include "controls/ui/IconButton.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

CIconButton::CIconButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    SetDefaultColors(false);
    setAttribute(Qt::WA_Hover);
}

int CIconButton::SetIcon(const QIcon& icon, const QSize& size)
{
    if (icon.isNull()) {
        setIcon(QIcon());
        update();
        return 1;
    }
    setIcon(icon);
    setIconSize(size);
    update();
    return 0;
}

int CIconButton::SetColor(int index, const QColor& color, bool repaint)
{
    if (index < 0 || index > 5)
        return 3;
    m_colors[size_t(index)] = color;
    if (repaint)
        update();
    return 0;
}

int CIconButton::SetDefaultColors(bool repaint)
{
    const QPalette p = QApplication::palette();
    // Even indexes are backgrounds and odd ones are texts, so the states share one pair of colours
    // until SetColor changes an entry.
    for (int i : {0, 2, 4})
        m_colors[size_t(i)] = p.color(QPalette::Button);
    for (int i : {1, 3, 5})
        m_colors[size_t(i)] = p.color(QPalette::ButtonText);
    if (repaint)
        update();
    return 0;
}

QRect CIconButton::iconRect(bool pressed) const
{
    if (icon().isNull())
        return {};
    const QSize s = iconSize();
    // With a caption the icon sits 3 pixels from the left edge; alone it is centred, so a 16-pixel
    // icon in a 32-pixel width starts at 8.
    const int x = text().isEmpty() ? (width() - s.width()) / 2 : 3;
    const int y = (height() - s.height()) / 2;
    QRect r(QPoint(x, y), s);
    return pressed ? r.translated(1, 1) : r;
}

void CIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const QRect item = rect();
    // Pressed or hover wins over focus, and focus over the normal background.
    p.fillRect(item, pressed || m_hover ? m_colors[0] : focused ? m_colors[4] : m_colors[2]);
    if (pressed || m_hover) {
        const QPalette pal = palette();
        const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
        p.setPen(pressed ? dark : light);
        p.drawLine(item.topLeft(), item.topRight());
        p.drawLine(item.topLeft(), item.bottomLeft());
        p.setPen(pressed ? light : dark);
        p.drawLine(item.bottomLeft(), item.bottomRight());
        p.drawLine(item.topRight(), item.bottomRight());
    }
    QRect caption = item;
    if (!icon().isNull()) {
        const QRect ir = iconRect(pressed);
        icon().paint(&p, ir, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // iconRect has already moved a pressed icon by 1, and the caption moves by 1 below, so
        // that pixel is taken off here. With a 16-pixel icon the caption starts at 22 either way,
        // and at 23 once moved.
        if (!text().isEmpty())
            caption.setLeft(ir.right() + 1 + 3 - (pressed ? 1 : 0));
    }
    if (text().isEmpty())
        return;
    if (pressed)
        caption.translate(1, 1);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (!isEnabled()) {
        // A light copy one pixel down and right, under the dark one, gives disabled text its
        // engraved look.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(caption.translated(1, 1), flags, text());
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(caption, flags, text());
        return;
    }
    p.setPen(pressed || m_hover ? m_colors[1] : m_colors[3]);
    p.drawText(caption, flags, text());
}

void CIconButton::enterEvent(QEnterEvent* e)
{
    // Dragging onto the button with the left button held does not light it.
    if (!(QApplication::mouseButtons() & Qt::LeftButton) || m_hover) {
        m_hover = true;
        update();
    }
    QPushButton::enterEvent(e);
}

void CIconButton::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(e);
}

void CIconButton::focusOutEvent(QFocusEvent* e)
{
    m_hover = false;
    QPushButton::focusOutEvent(e);
}

void CIconButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        m_hover = false;
        // The focus moves on, since a disabled button takes no keys.
        if (hasFocus())
            focusNextChild();
    } else if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_hover = false;
        update();
    }
    QPushButton::changeEvent(e);
}
