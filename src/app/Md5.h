#pragma once
// MD5 as RFC 1321 defines it. Account passwords are kept as the digest of
// their GBK bytes in 32 lower-case hex digits (the SMS platform reads them);
// employee passwords stored by older versions are such digests too.
#include <QByteArray>
#include <QString>
#include <cstdint>

class CMd5 {
public:
    virtual ~CMd5() = default;

    // Digest of the GBK bytes of `text`, as 32 lower-case hex digits.
    QString GetMd5String(const QString& text) const;
    // Digest of raw bytes, as 32 lower-case hex digits.
    static QString hex(const QByteArray& bytes);
    static QByteArray digest(const QByteArray& bytes);

private:
    struct Context {
        uint32_t state[4];
        uint32_t count[2];  // bits processed, low word first
        unsigned char buffer[64];
    };
    static void Init(Context& ctx);
    static void Update(Context& ctx, const unsigned char* input, size_t length);
    static void Final(unsigned char digest[16], Context& ctx);
    static void Transform(uint32_t state[4], const unsigned char block[64]);
};
