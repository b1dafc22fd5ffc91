/*
 * Counts the code points of a text and compares them with the width the schema gives its column;
 * only a text that is too long yields a message.
 */
#include "data/TextLength.h"
#include "data/schema/TableDef.h"

namespace textlength {

int length(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is two UTF-16 units but one character, so a text of one emoji gives 1.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString refusal(const QString& field, int width)
{
    return QStringLiteral("%1的内容过长,最多可填%2个字!").arg(field).arg(width);
}

QString check(const QString& table, const QString& column, const QString& field, const QString& text)
{
    const int width = schema::storeTextWidth(table, column);
    return width > 0 && length(text) > width ? refusal(field, width) : QString();
}

QString check(const QString& table, const QList<Text>& texts)
{
    for (const Text& t : texts)
        if (QString r = check(table, t.column, t.field, t.text); !r.isEmpty())
            return r;
    return QString();
}

}
