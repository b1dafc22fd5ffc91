#pragma once
// The picture a dialog shows beside its fields (the key of the sign-in, the
// arrow of the upgrade notice): one of the program's own glyphs on a tile,
// in a label named "picture".
#include "app/ui/NavArt.h"

#include <QStyle>

class QLabel;
class QWidget;

QLabel* dialogPicture(QWidget* parent, navart::Glyph g, const QColor& tile, int size = 48);
// The same with a standard icon of the desktop's theme (the question, the
// warning ...), named `name`.
QLabel* dialogPicture(QWidget* parent, QStyle::StandardPixmap icon, int size = 32, const char* name = "picture");
