#pragma once
// Texts against the columns that keep them. A column's width comes from the
// schema description (schema::textWidth); a text longer than that is refused
// with a message naming the field, on both engines alike, before anything is
// written: SQLite would keep it whole and PostgreSQL refuse it with the
// driver's own words.
#include <QString>

namespace textlength {

// Characters as PostgreSQL counts them (code points).
int length(const QString& text);
// "备注的内容过长,最多可填2000个字!"
QString refusal(const QString& field, int width);
// The refusal when `text` is longer than `column` of store table `table`
// allows (`field` names it for the user); empty when it fits or the column
// is unknown.
QString check(const QString& table, const QString& column, const QString& field, const QString& text);

// One text of a record: its column, the field's name for the user, the text.
struct Text {
    QString column, field, text;
};
// The refusal of the first text that does not fit its column; empty when all fit.
QString check(const QString& table, const QList<Text>& texts);

}
