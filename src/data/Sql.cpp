#include "data/Sql.h"

#include <algorithm>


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
// The digits of n written backwards from `end`; returns where they start.
char16_t* digitsBefore(char16_t* end, qsizetype n)
{
    quint64 v = n < 0 ? quint64(-n) : quint64(n);
    do {
        *--end = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0)
        *--end = u'-';
    return end;
}

// `prefix` followed by the characters from `from` to `end`.
QString prefixed(QStringView prefix, const char16_t* from, const char16_t* end)
{
    QString out(prefix.size() + (end - from), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    to = std::copy(prefix.utf16(), prefix.utf16() + prefix.size(), to);
    std::copy(from, end, to);
    return out;
}
}

QString Sql::numbered(QStringView prefix, qsizetype n)
{
    char16_t digits[24];
    char16_t* const end = digits + 24;
    return prefixed(prefix, digitsBefore(end, n), end);
}

QString Sql::numbered(QStringView prefix, qsizetype n, QChar separator, qsizetype m)
{
    char16_t digits[48];
    char16_t* const end = digits + 48;
    char16_t* from = digitsBefore(end, m);
    *--from = separator.unicode();
    return prefixed(prefix, digitsBefore(from, n), end);
}
