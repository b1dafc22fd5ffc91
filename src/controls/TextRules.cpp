#include "controls/TextRules.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>

namespace textrules {

QByteArray toGbk(const QString& text)
{
    QStringEncoder enc("GBK");
    if (!enc.isValid())
        return {};
    return enc.encode(text);
}

namespace {
// GB 2312 zone*100+position where each initial's level-1 band begins; the
// last band ends before 5590. I, U and V start no pinyin syllable.
struct Band {
    int from;
    char letter;
};
constexpr std::array<Band, 23> kBands{{{1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'},
                                       {2302, 'F'}, {2433, 'G'}, {2594, 'H'}, {2787, 'J'}, {3106, 'K'},
                                       {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'},
                                       {3858, 'Q'}, {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'},
                                       {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'}}};
constexpr int kBandsEnd = 5590;

// Leaves `initial` as it was and returns false when the code lies in no band.
bool initialOf(int code, QString& initial)
{
    if (code < kBands.front().from || code >= kBandsEnd)
        return false;
    char letter = kBands.front().letter;
    for (const Band& b : kBands) {
        if (b.from > code)
            break;
        letter = b.letter;
    }
    initial = QString(QLatin1Char(letter));
    return true;
}
}

QString pinyinInitialsOfGbk(const QByteArray& gbk, NoInitial noInitial)
{
    QString code;
    QString initial;  // kept from one character to the next
    const int n = gbk.size();
    int i = 0;
    while (i < n) {
        const int b = quint8(gbk[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const int c = i + 1 < n ? quint8(gbk[i + 1]) : 0;  // 0 stands for the end of the name
        if (b < 0xA1 || c < 0xA1) {
            ++i;
            continue;
        }
        if (initialOf((b - 160) * 100 + (c - 160), initial) || noInitial == NoInitial::RepeatLast)
            code += initial;
        i += 2;
    }
    return code;
}

QString pinyinInitials(const QString& name, NoInitial noInitial)
{
    return pinyinInitialsOfGbk(toGbk(name), noInitial);
}

namespace {
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Only the C white space counts; a full-width blank is part of the text.
bool isCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

QString trimC(const QString& t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && isCSpace(t[b]))
        ++b;
    while (e > b && isCSpace(t[e - 1]))
        --e;
    return t.mid(b, e - b);
}

// The integer part without leading zeros ("0" for all zeros). Longer runs
// than an int holds keep their digits instead of wrapping around.
QString normalInteger(const QString& digits)
{
    int first = 0;
    while (first < digits.size() - 1 && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}
}

bool IsNumeric(QString& text)
{
    text = trimC(text);
    if (text.isEmpty())
        return false;
    const int point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() || !std::all_of(whole.begin(), whole.end(), isAsciiDigit))
        return false;
    if (point >= 0 && (fraction.isEmpty() || !std::all_of(fraction.begin(), fraction.end(), isAsciiDigit)))
        return false;
    text = point < 0 ? normalInteger(whole) : normalInteger(whole) + QLatin1Char('.') + fraction;
    return true;
}
}
