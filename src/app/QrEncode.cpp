#include "app/QrEncode.h"

#include <QVector>
#include <array>
#include <climits>
#include <cstdlib>

namespace {

// ------------------------------------------------------------ Galois field GF(256), x^8+x^4+x^3+x^2+1

struct GaloisField {
    std::array<quint8, 512> exp{};
    std::array<int, 256> log{};
    GaloisField()
    {
        int v = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = quint8(v);
            log[v] = i;
            v <<= 1;
            if (v & 0x100)
                v ^= 0x11D;
        }
        for (int i = 255; i < 512; ++i)
            exp[i] = exp[i - 255];
    }
    quint8 mul(quint8 a, quint8 b) const { return (a && b) ? exp[log[a] + log[b]] : 0; }
};

const GaloisField& gf()
{
    static const GaloisField field;
    return field;
}

// Generator polynomial of degree n, (x - a^0)(x - a^1)...(x - a^(n-1)),
// highest degree first with the leading 1 left out.
QVector<quint8> generator(int n)
{
    QVector<quint8> g(n, 0);
    QVector<quint8> poly{1};  // full polynomial, highest degree first
    for (int i = 0; i < n; ++i) {
        QVector<quint8> next(poly.size() + 1, 0);
        const quint8 root = gf().exp[i];
        for (int j = 0; j < poly.size(); ++j) {
            next[j] ^= poly[j];
            next[j + 1] ^= gf().mul(poly[j], root);
        }
        poly = next;
    }
    for (int i = 0; i < n; ++i)
        g[i] = poly[i + 1];
    return g;
}

// Remainder of data(x) * x^n divided by the generator: the n check codewords.
QVector<quint8> checkCodewords(const QVector<quint8>& data, const QVector<quint8>& gen)
{
    const int n = gen.size();
    QVector<quint8> reg(n, 0);
    for (quint8 c : data) {
        const quint8 lead = c ^ reg[0];
        reg.removeFirst();
        reg.append(0);
        if (lead)
            for (int i = 0; i < n; ++i)
                reg[i] ^= gf().mul(gen[i], lead);
    }
    return reg;
}

// ------------------------------------------------------------ block structure

// Indexed [L, M, Q, H][version]; the standard's error correction table.
constexpr std::array<std::array<quint8, 41>, 4> kEccPerBlock{{
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28, 28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26, 26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30, 28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28, 30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};
constexpr std::array<std::array<quint8, 41>, 4> kBlocks{{
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8, 8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20, 23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25, 25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// Level index (M 0, L 1, H 2, Q 3) to the row of the tables above.
int tableRow(int levelIndex)
{
    static constexpr int rows[4] = {1, 0, 3, 2};
    return rows[levelIndex];
}

// Modules left for codewords and remainder bits once every function pattern
// and the format and version information are placed.
int rawDataModules(int version)
{
    int n = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        n -= (25 * align - 10) * align - 55;
        if (version >= 7)
            n -= 36;
    }
    return n;
}

int totalCodewords(int version) { return rawDataModules(version) / 8; }

QVector<int> alignmentCentres(int version)
{
    if (version == 1)
        return {};
    const int count = version / 7 + 2;
    const int size = 17 + 4 * version;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    QVector<int> pos(count);
    pos[0] = 6;
    for (int i = count - 1, p = size - 7; i >= 1; --i, p -= step)
        pos[i] = p;
    return pos;
}

// ------------------------------------------------------------ bit stream

class BitStream {
public:
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            m_bits.append(char((value >> i) & 1));
    }
    int size() const { return m_bits.size(); }
    QVector<quint8> bytes() const
    {
        QVector<quint8> out((m_bits.size() + 7) / 8, 0);
        for (int i = 0; i < m_bits.size(); ++i)
            if (m_bits[i])
                out[i / 8] |= quint8(0x80 >> (i % 8));
        return out;
    }

private:
    QByteArray m_bits;
};

enum class Mode { Numeric, Alphanumeric, Byte };

Mode modeOf(char letter)
{
    if (letter == 'N')
        return Mode::Numeric;
    if (letter == 'A')
        return Mode::Alphanumeric;
    return Mode::Byte;
}

int countWidth(Mode mode, int version)
{
    const int band = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    static constexpr int widths[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    return widths[int(mode)][band];
}

int alnumValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    static const char extra[] = " $%*+-./:";
    for (int i = 0; extra[i]; ++i)
        if (extra[i] == c)
            return 36 + i;
    return 0;  // not in the character set: treated as '0'
}

// Mode indicator, count and data; the count width is that of `version`.
BitStream segment(Mode mode, const QByteArray& text, int version)
{
    BitStream bs;
    static constexpr quint32 indicator[3] = {0x1, 0x2, 0x4};
    bs.put(indicator[int(mode)], 4);
    bs.put(quint32(text.size()), countWidth(mode, version));
    const int n = text.size();
    switch (mode) {
    case Mode::Numeric:
        for (int i = 0; i < n; i += 3) {
            const int len = qMin(3, n - i);
            quint32 v = 0;
            for (int k = 0; k < len; ++k)
                v = v * 10 + quint32(text[i + k] - '0');
            bs.put(v, len * 3 + 1);
        }
        break;
    case Mode::Alphanumeric:
        for (int i = 0; i + 1 < n; i += 2)
            bs.put(quint32(alnumValue(text[i]) * 45 + alnumValue(text[i + 1])), 11);
        if (n % 2)
            bs.put(quint32(alnumValue(text[n - 1])), 6);
        break;
    case Mode::Byte:
        for (char c : text)
            bs.put(quint8(c), 8);
        break;
    }
    return bs;
}

// ------------------------------------------------------------ symbol

class Symbol {
public:
    explicit Symbol(int version) : m_version(version), m_size(17 + 4 * version), m_dark(m_size * m_size, 0), m_function(m_size * m_size, 0) {}

    int size() const { return m_size; }
    bool dark(int x, int y) const { return m_dark[y * m_size + x]; }
    bool isFunction(int x, int y) const { return m_function[y * m_size + x]; }
    void set(int x, int y, bool d) { m_dark[y * m_size + x] = d; }
    void setFunction(int x, int y, bool d)
    {
        set(x, y, d);
        m_function[y * m_size + x] = 1;
    }

    void drawFunctionPatterns(int levelIndex)
    {
        for (int i = 0; i < m_size; ++i) {
            setFunction(6, i, i % 2 == 0);
            setFunction(i, 6, i % 2 == 0);
        }
        drawFinder(3, 3);
        drawFinder(m_size - 4, 3);
        drawFinder(3, m_size - 4);
        const QVector<int> centres = alignmentCentres(m_version);
        const int last = centres.size() - 1;
        for (int i = 0; i <= last; ++i)
            for (int j = 0; j <= last; ++j)
                if (!((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)))
                    drawAlignment(centres[i], centres[j]);
        drawFormat(levelIndex, 0);  // reserves the modules; rewritten after masking
        drawVersion();
    }

    void drawFormat(int levelIndex, int mask)
    {
        const int data = levelIndex << 3 | mask;
        int rem = data;
        for (int i = 0; i < 10; ++i)
            rem = (rem << 1) ^ ((rem >> 9) * 0x537);
        const int bits = ((data << 10) | rem) ^ 0x5412;
        auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        // Around the top-left finder.
        for (int i = 0; i <= 5; ++i)
            setFunction(8, i, bit(i));
        setFunction(8, 7, bit(6));
        setFunction(8, 8, bit(7));
        setFunction(7, 8, bit(8));
        for (int i = 9; i < 15; ++i)
            setFunction(14 - i, 8, bit(i));
        // Second copy, split between the other two finders.
        for (int i = 0; i < 8; ++i)
            setFunction(m_size - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i)
            setFunction(8, m_size - 15 + i, bit(i));
        setFunction(8, m_size - 8, true);  // the module that is always dark
    }

    // Codewords in the standard's zigzag order; the remainder bits stay light.
    void placeCodewords(const QVector<quint8>& codewords)
    {
        const int bits = codewords.size() * 8;
        int i = 0;
        for (int right = m_size - 1; right >= 1; right -= 2) {
            if (right == 6)
                right = 5;  // skip the vertical timing pattern
            const bool upward = ((right + 1) & 2) == 0;
            for (int vert = 0; vert < m_size; ++vert) {
                const int y = upward ? m_size - 1 - vert : vert;
                for (int j = 0; j < 2; ++j) {
                    const int x = right - j;
                    if (isFunction(x, y))
                        continue;
                    if (i < bits)
                        set(x, y, (codewords[i >> 3] >> (7 - (i & 7))) & 1);
                    ++i;
                }
            }
        }
    }

    // Applying a mask twice undoes it.
    void applyMask(int mask)
    {
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                if (isFunction(x, y))
                    continue;
                bool invert = false;
                switch (mask) {
                case 0: invert = (x + y) % 2 == 0; break;
                case 1: invert = y % 2 == 0; break;
                case 2: invert = x % 3 == 0; break;
                case 3: invert = (x + y) % 3 == 0; break;
                case 4: invert = (x / 3 + y / 2) % 2 == 0; break;
                case 5: invert = x * y % 2 + x * y % 3 == 0; break;
                case 6: invert = (x * y % 2 + x * y % 3) % 2 == 0; break;
                default: invert = ((x + y) % 2 + x * y % 3) % 2 == 0; break;
                }
                if (invert)
                    set(x, y, !dark(x, y));
            }
    }

    int penalty() const;

    QrMatrix matrix() const
    {
        QrMatrix m;
        m.size = m_size;
        m.modules = QByteArray(m_dark.constData(), m_dark.size());
        return m;
    }

private:
    void drawFinder(int cx, int cy)
    {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= m_size || y >= m_size)
                    continue;
                const int dist = qMax(std::abs(dx), std::abs(dy));
                setFunction(x, y, dist != 2 && dist != 4);  // the separator (4) is light
            }
    }
    void drawAlignment(int cx, int cy)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                setFunction(cx + dx, cy + dy, qMax(std::abs(dx), std::abs(dy)) != 1);
    }
    void drawVersion()
    {
        if (m_version < 7)
            return;
        int rem = m_version;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const int bits = m_version << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool d = (bits >> i) & 1;
            const int a = m_size - 11 + i % 3, b = i / 3;
            setFunction(a, b, d);
            setFunction(b, a, d);
        }
    }

    int m_version;
    int m_size;
    QByteArray m_dark;
    QByteArray m_function;
};

// The standard's four penalty rules on the finished symbol.
int Symbol::penalty() const
{
    int score = 0;
    auto line = [this](int lineNo, bool rows, int i) { return rows ? dark(i, lineNo) : dark(lineNo, i); };
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        for (int l = 0; l < m_size; ++l) {
            // N1: runs of five or more of one colour.
            int run = 1;
            for (int i = 1; i <= m_size; ++i) {
                if (i < m_size && line(l, rows, i) == line(l, rows, i - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    score += 3 + (run - 5);
                run = 1;
            }
            // N3: 1:1:3:1:1 finder-like pattern with four light modules on one side.
            for (int i = 0; i + 7 <= m_size; ++i) {
                static constexpr bool pattern[7] = {true, false, true, true, true, false, true};
                bool match = true;
                for (int k = 0; k < 7 && match; ++k)
                    match = line(l, rows, i + k) == pattern[k];
                if (!match)
                    continue;
                auto lightSpan = [&](int from, int to) {
                    for (int k = from; k < to; ++k)
                        if (k >= 0 && k < m_size && line(l, rows, k))
                            return false;
                    return true;  // outside the symbol counts as light
                };
                if (lightSpan(i - 4, i) || lightSpan(i + 7, i + 11))
                    score += 40;
            }
        }
    }
    // N2: 2 x 2 blocks of one colour.
    for (int y = 0; y + 1 < m_size; ++y)
        for (int x = 0; x + 1 < m_size; ++x) {
            const bool c = dark(x, y);
            if (c == dark(x + 1, y) && c == dark(x, y + 1) && c == dark(x + 1, y + 1))
                score += 3;
        }
    // N4: share of dark modules, 10 points per 5 % away from half.
    int darkCount = 0;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            darkCount += dark(x, y) ? 1 : 0;
    static constexpr int share[21] = {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90};
    score += share[20 * darkCount / (m_size * m_size)];
    return score;
}

// Data codewords split into blocks, check codewords added, then interleaved.
QVector<quint8> finalCodewords(const QVector<quint8>& data, int version, int levelIndex)
{
    const int row = tableRow(levelIndex);
    const int blocks = kBlocks[row][version];
    const int ecc = kEccPerBlock[row][version];
    const int total = totalCodewords(version);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - ecc;
    const QVector<quint8> gen = generator(ecc);

    QVector<QVector<quint8>> dataBlocks, eccBlocks;
    int pos = 0;
    for (int b = 0; b < blocks; ++b) {
        const int len = shortData + (b < shortBlocks ? 0 : 1);
        QVector<quint8> block = data.mid(pos, len);
        pos += len;
        eccBlocks.append(checkCodewords(block, gen));
        dataBlocks.append(block);
    }
    QVector<quint8> out;
    out.reserve(total);
    for (int i = 0; i <= shortData; ++i)
        for (const auto& block : dataBlocks)
            if (i < block.size())
                out.append(block[i]);
    for (int i = 0; i < ecc; ++i)
        for (const auto& block : eccBlocks)
            out.append(block[i]);
    return out;
}

}  // namespace

// ------------------------------------------------------------ CQrEncode

void CQrEncode::SetVersion(int version)
{
    if (version >= 0 && version <= 40)
        m_nVersion = version;
}

int CQrEncode::levelIndex() const
{
    switch (m_chLevel) {
    case 'L': return 1;
    case 'H': return 2;
    case 'Q': return 3;
    default: return 0;
    }
}

int CQrEncode::dataBits(int version, int levelIndex)
{
    if (version < 1 || version > 40 || levelIndex < 0 || levelIndex > 3)
        return 0;
    const int row = tableRow(levelIndex);
    return (totalCodewords(version) - kEccPerBlock[row][version] * kBlocks[row][version]) * 8;
}

QrMatrix CQrEncode::Encode(const QByteArray& text)
{
    m_nMask = -1;
    if (text.isEmpty()) {
        QrMatrix light;
        light.size = 1;
        light.modules = QByteArray(1, 0);
        return light;
    }
    const Mode mode = modeOf(m_chMode);
    const int level = levelIndex();

    int version = m_nVersion;
    if (version == 0) {
        for (int v = 1; v <= 40 && version == 0; ++v)
            if (segment(mode, text, v).size() <= dataBits(v, level))
                version = v;
        if (version == 0)
            return {};  // longer than any symbol holds
        m_nVersion = version;
    }
    BitStream bs = segment(mode, text, version);
    const int capacity = dataBits(version, level);
    if (text.size() >= (1 << countWidth(mode, version)) || bs.size() > capacity)
        return {};

    bs.put(0, qMin(4, capacity - bs.size()));  // terminator
    QVector<quint8> data = bs.bytes();
    for (quint8 pad = 0xEC; data.size() < capacity / 8; pad ^= 0xEC ^ 0x11)
        data.append(pad);

    Symbol symbol(version);
    symbol.drawFunctionPatterns(level);
    symbol.placeCodewords(finalCodewords(data, version, level));

    int best = 0, bestScore = INT_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        symbol.applyMask(mask);
        symbol.drawFormat(level, mask);
        const int score = symbol.penalty();
        if (score < bestScore) {  // on a tie the lower mask stays
            best = mask;
            bestScore = score;
        }
        symbol.applyMask(mask);
    }
    symbol.applyMask(best);
    symbol.drawFormat(level, best);
    m_nMask = best;
    return symbol.matrix();
}
