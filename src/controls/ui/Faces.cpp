/*
 * Sets a control's font and, for a valid colour, its text colour; the default invalid colour
 * leaves the palette untouched.
 */
#include "controls/ui/Faces.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace faces {

void setLook(QWidget* w, const QString& family, int points, const QColor& colour)
{
    QFont f(family);
    f.setPointSize(points);
    w->setFont(f);
    if (colour.isValid()) {
        QPalette p = w->palette();
        // Labels draw with WindowText, entry fields with Text.
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        p.setColor(QPalette::ButtonText, colour);  // a drop-down list's text
        w->setPalette(p);
    }
}
}
