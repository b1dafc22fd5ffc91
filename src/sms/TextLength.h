#pragma once
// The length of an SMS text, counted on its GBK bytes: a byte below 0x80 is
// one character, two other bytes are one (Chinese) character. A line break
// counts two, as CR LF: the edit boxes give a bare LF, which is counted as
// the pair it stands for.
#include <QString>

namespace sms {

inline constexpr int kMaxChars = 120;        // longer texts are refused by the send dialog
inline constexpr int kOneMessageChars = 56;  // longer texts cost two messages per recipient

struct TextLength {
    int nonChinese = 0;
    int chinese = 0;
    int total() const { return nonChinese + chinese; }
    bool tooLong() const { return total() > kMaxChars; }
    int messages() const { return total() > kOneMessageChars ? 2 : 1; }
};

TextLength measure(const QString& text);

// A phone of exactly 11 characters (GBK bytes), the form every sender asks.
bool elevenLong(const QString& phone);
}
