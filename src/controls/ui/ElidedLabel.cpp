#include "controls/ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

CElidedLabel::CElidedLabel(int place, QWidget* parent) : QLabel(parent), m_place(place)
{
    setTextFormat(Qt::PlainText);
}

QRect CElidedLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString CElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

QSize CElidedLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    s.setWidth(qMin(s.width(), m_place));
    return s;
}

QSize CElidedLabel::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    s.setWidth(qMin(s.width(), m_place));
    return s;
}

bool CElidedLabel::event(QEvent* e)
{
    // The whole text as the tip while it is cut, unless the dialog gave the
    // label a tip of its own; a text shown whole asks for none, as a plain
    // label does (the tip of what lies under it may show).
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && isCut()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(e);
}

void CElidedLabel::paintEvent(QPaintEvent* e)
{
    if (!isCut()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    style()->drawItemText(&p, textRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
