/*
 * Measures a message text or a phone number by its GBK bytes.
 */
#include "sms/TextLength.h"

#include "app/Gbk.h"

namespace sms {

TextLength measure(const QString& text)
{
    // "你好A" and a bare LF make 6 bytes: 2 below 0x80, 4 / 2 = 2 Chinese, 1 more for the missing
    // CR, total 5.
    const QByteArray bytes = gbk::encode(text);
    TextLength n;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x80)
            ++n.nonChinese;
    n.chinese = int(bytes.size() - n.nonChinese) / 2;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            ++n.nonChinese;  // the CR the line break stands for
    return n;
}

bool elevenLong(const QString& phone) { return gbk::encode(phone).size() == 11; }
}
