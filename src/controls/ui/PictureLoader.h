#pragma once
// Turns the bytes of an image held in memory (the receipt logo read from the
// database) into a picture, without a file.
//
//     CPictureLoader logo;  logo.LoadFromBuffer(bytes);  if (!logo.picture().isNull()) ...
#include <QByteArray>
#include <QImage>

class CPictureLoader {
public:
    virtual ~CPictureLoader() = default;
    // True when the bytes hold a picture in a known format; otherwise the
    // picture is left empty (a picture loaded before is released either way).
    bool LoadFromBuffer(const QByteArray& bytes);
    bool LoadFromBuffer(const char* data, qsizetype size) { return LoadFromBuffer(QByteArray(data, size)); }
    const QImage& picture() const { return m_picture; }

private:
    QImage m_picture;
};
