/*
 * Computes MD5 digests of bytes and of text turned into GBK. A digest runs Init, then Update, then
 * Final on one Context, which carries the state, the bit count and the bytes of an unfinished
 * block. Update hands each full block of 64 bytes to Transform, and Final pads through Update, so
 * the last block takes the same path. The public methods wrap this order, so callers hold no
 * context.
 */
#include "app/Md5.h"
#include "app/Gbk.h"

#include <cstring>

namespace {
// n must lie between 1 and 31, since a shift by 32 is undefined; kShift stays within 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts and sine constants of the four rounds.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Writes words with the low byte first whatever the machine's byte order, so 0x67452301 becomes 01
// 23 45 67. `len` counts bytes and must be a multiple of 4.
void encode(unsigned char* out, const uint32_t* in, size_t len)
{
    for (size_t i = 0, j = 0; j < len; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i] & 0xff);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xff);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xff);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xff);
    }
}

void decode(uint32_t* out, const unsigned char* in, size_t len)
{
    // Each byte is widened to unsigned before the shift; as an int, a high byte moved by 24 would
    // overflow into the sign.
    for (size_t i = 0, j = 0; j < len; ++i, j += 4)
        out[i] = uint32_t(in[j]) | (uint32_t(in[j + 1]) << 8) | (uint32_t(in[j + 2]) << 16) | (uint32_t(in[j + 3]) << 24);
}
}

void CMd5::Init(Context& ctx)
{
    ctx.count[0] = ctx.count[1] = 0;
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
}

void CMd5::Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t x[16];
    decode(x, block, 64);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        // Index of the message word for this step; each round visits all 16 in another order. Step
        // 17 takes (5 * 17 + 1) % 16 = 6.
        int k;
        switch (i / 16) {
        case 0: f = F(b, c, d); k = i; break;
        case 1: f = G(b, c, d); k = (5 * i + 1) % 16; break;
        case 2: f = H(b, c, d); k = (3 * i + 5) % 16; break;
        default: f = I(b, c, d); k = (7 * i) % 16; break;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + x[k], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    std::memset(x, 0, sizeof x);
}

void CMd5::Update(Context& ctx, const unsigned char* input, size_t length)
{
    // Bytes already waiting in the buffer: the bit count divided by 8, modulo 64. After 70 bytes
    // the count is 560 and the index 6.
    size_t index = (ctx.count[0] >> 3) & 0x3f;
    const uint64_t bits = uint64_t(length) << 3;
    const uint32_t low = static_cast<uint32_t>(bits);
    // An unsigned sum smaller than what was added has wrapped, so a carry goes to the high word.
    if ((ctx.count[0] += low) < low)
        ++ctx.count[1];
    ctx.count[1] += static_cast<uint32_t>(bits >> 32);
    const size_t partLen = 64 - index;
    size_t i = 0;
    // With 6 bytes waiting and 130 arriving, 58 complete the buffer, one block is taken straight
    // from the input at 58, and the 8 bytes from 122 on are kept.
    if (length >= partLen) {
        std::memcpy(&ctx.buffer[index], input, partLen);
        Transform(ctx.state, ctx.buffer);
        for (i = partLen; i + 63 < length; i += 64)
            Transform(ctx.state, &input[i]);
        index = 0;
    }
    std::memcpy(&ctx.buffer[index], &input[i], length - i);
}

void CMd5::Final(unsigned char digest[16], Context& ctx)
{
    static const unsigned char padding[64] = {0x80};
    unsigned char bits[8];
    // The length is taken before padding, because Update also counts the padding bits.
    encode(bits, ctx.count, 8);
    const size_t index = (ctx.count[0] >> 3) & 0x3f;
    // Pads up to byte 56 of a block, leaving 8 for the length. At least one byte is needed for the
    // 0x80 mark, so index 55 gets 1 and index 56 gets 64, running into another block.
    const size_t padLen = index < 56 ? 56 - index : 120 - index;
    Update(ctx, padding, padLen);
    Update(ctx, bits, 8);
    encode(digest, ctx.state, 16);
    // The context is wiped, so it needs Init before another digest.
    std::memset(&ctx, 0, sizeof ctx);
}

QByteArray CMd5::digest(const QByteArray& bytes)
{
    Context ctx;
    Init(ctx);
    Update(ctx, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    unsigned char out[16];
    Final(out, ctx);
    return QByteArray(reinterpret_cast<const char*>(out), 16);
}

QString CMd5::hex(const QByteArray& bytes) { return QString::fromLatin1(digest(bytes).toHex()); }

QString CMd5::GetMd5String(const QString& text) const { return hex(gbk::encode(text)); }
