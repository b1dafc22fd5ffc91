/*
 * Decodes image bytes through QImage, dropping the previous picture before anything can fail.
 */
#include "controls/ui/PictureLoader.h"

bool CPictureLoader::LoadFromBuffer(const QByteArray& bytes)
{
    m_picture = QImage();
    if (bytes.isEmpty())
        return false;
    return m_picture.loadFromData(bytes);
}
