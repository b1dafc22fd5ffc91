/*
 * Converts text to GBK with Qt's encoder, or to the local 8-bit encoding when that is missing.
 */
#include "app/Gbk.h"

#include <QStringEncoder>

namespace gbk {
bool available() { return QStringEncoder("GBK").isValid(); }

QByteArray encode(const QString& text)
{
    QStringEncoder enc("GBK", QStringConverter::Flag::Default);
    if (!enc.isValid())
        return text.toLocal8Bit();
    return enc.encode(text);
}
}
