#include "controls/ui/BlueLabel.h"

#include <QLabel>

QLabel* blueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    return l;
}
