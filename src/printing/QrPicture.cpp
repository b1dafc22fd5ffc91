/*
 * Encodes a text as a QR symbol and paints a symbol's dark modules onto a white image.
 */
#include "printing/QrPicture.h"

#include <QPainter>

QImage qrpicture::draw(const QrMatrix& matrix, int scale, int quietModules)
{
    scale = qMax(1, scale);
    quietModules = qMax(0, quietModules);
    // A 45-module symbol with the default scale 3 and quiet zone 4 gives (45 + 8) * 3 = 159 pixels
    // a side.
    const int side = (matrix.size + 2 * quietModules) * scale;
    QImage image(qMax(side, 1), qMax(side, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < matrix.size; ++y)
        for (int x = 0; x < matrix.size; ++x)
            if (matrix.dark(x, y))
                p.fillRect((quietModules + x) * scale, (quietModules + y) * scale, scale, scale, Qt::black);
    return image;
}

QrMatrix qrpicture::encodeText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    CQrEncode qr;
    qr.SetErrorLevel('M');
    qr.SetMode('B');
    qr.SetVersion(7);
    QrMatrix m = qr.Encode(bytes);
    // An empty matrix means the fixed version did not work, so version 0 gets a second try.
    if (m.isEmpty()) {
        qr.SetVersion(0);
        m = qr.Encode(bytes);
    }
    return m;
}
