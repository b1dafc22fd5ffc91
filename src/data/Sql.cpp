#include "data/Sql.h"


bool Sql::hasPlaceholder(const QString& name) const
{
    // Every statement asks for ":userid": a plain search, not a pattern.
    const QString mark = QLatin1Char(':') + name;
    for (qsizetype at = m_text.indexOf(mark); at >= 0; at = m_text.indexOf(mark, at + 1)) {
        const qsizetype end = at + mark.size();
        if (end == m_text.size() || !(m_text[end].isLetterOrNumber() || m_text[end] == QLatin1Char('_')))
            return true;
    }
    return false;
}

namespace {
void appendDigits(QString& out, qsizetype n)
{
    char digits[24];
    int len = 0;
    quint64 v = n < 0 ? quint64(-n) : quint64(n);
    do {
        digits[len++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0)
        out += QLatin1Char('-');
    while (len > 0)
        out += QLatin1Char(digits[--len]);
}
}

QString Sql::numbered(QStringView prefix, qsizetype n)
{
    QString out;
    out.reserve(prefix.size() + 8);
    out += prefix;
    appendDigits(out, n);
    return out;
}

QString Sql::numbered(QStringView prefix, qsizetype n, QChar separator, qsizetype m)
{
    QString out;
    out.reserve(prefix.size() + 16);
    out += prefix;
    appendDigits(out, n);
    out += separator;
    appendDigits(out, m);
    return out;
}
