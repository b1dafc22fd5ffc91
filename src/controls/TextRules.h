#pragma once
// Text rules shared by record dialogs and imports: the pinyin code of a name
// and the test of a plain decimal number.
#include <QByteArray>
#include <QString>

namespace textrules {

// The name in GBK bytes (code page 936). Empty when the codec is missing.
QByteArray toGbk(const QString& text);

// What a GB 2312 pair outside the initial bands (a level-2 character, a
// full-width sign) adds to the code.
enum class NoInitial {
    RepeatLast,  // the last initial again (employees, partners, products)
    Nothing,     // nothing (members)
};

// The capital initials of the GB 2312 level-1 characters of `gbk`, scanned
// byte by byte; a pair outside the initial bands adds what `noInitial` says;
// bytes outside GB 2312 are passed over one at a time.
QString pinyinInitialsOfGbk(const QByteArray& gbk, NoInitial noInitial = NoInitial::RepeatLast);
// Same for a name held as text.
QString pinyinInitials(const QString& name, NoInitial noInitial = NoInitial::RepeatLast);

// True when `text`, trimmed, is ASCII digits with at most one point that has
// digits on both sides; then `text` becomes its normal form (integer part
// without leading zeros, fraction unchanged). Otherwise `text` is only trimmed.
bool IsNumeric(QString& text);
}
