/*
 * Colours a label's text through the widget's own palette, so its other colour roles stay as they
 * were.
 */
#include "controls/ui/BlueLabel.h"

#include <QLabel>

QLabel* blueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    paintBlue(l);
    return l;
}

void paintBlue(QWidget* label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(pal);
}
