/*
 * Makes the picture label of a dialog from a drawn glyph or from the style's standard icon.
 */
#include "app/ui/DialogPicture.h"

#include <QLabel>

QLabel* dialogPicture(QWidget* parent, navart::Glyph g, const QColor& tile, int size)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("picture"));
    l->setPixmap(navart::icon(g, tile, size).pixmap(size, size));
    l->setFixedSize(size, size);
    return l;
}

QLabel* dialogPicture(QWidget* parent, QStyle::StandardPixmap icon, int size, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The icon comes from the parent's style, so parent must not be null.
    l->setPixmap(parent->style()->standardIcon(icon).pixmap(size, size));
    return l;
}
