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
