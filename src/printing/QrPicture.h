#pragma once
// Draws a QR symbol into an image in memory: black modules on white, with a
// light quiet zone around the symbol so that phones find it reliably.
#include "app/QrEncode.h"

#include <QImage>

namespace qrpicture {
// `scale` pixels per module and `quietModules` light modules on every side.
// An empty matrix gives a white image of the quiet zone alone.
QImage draw(const QrMatrix& matrix, int scale = 3, int quietModules = 4);
// The program's symbols: level M, 8-bit bytes (UTF-8), version 7 (45 x 45)
// when the text fits, else the smallest version that holds it.
QrMatrix encodeText(const QString& text);
}
