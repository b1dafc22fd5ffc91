/*
 * Trims an edit's text after each change until its byte count fits, counting with gbkBytes.
 */
#include "controls/ui/picker/ByteLimit.h"

#include <QLineEdit>

namespace {
int gbkBytes(const QString& s)
{
    int n = 0;
    // Counts UTF-16 units, so a character stored as a surrogate pair counts as four.
    for (const QChar c : s)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}
}

void limitBytes(QLineEdit* edit, int bytes)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, bytes](const QString& text) {
        if (gbkBytes(text) <= bytes)
            return;
        QString cut = text;
        // With a limit of 5, three Chinese characters count 6; dropping the last leaves 4.
        while (!cut.isEmpty() && gbkBytes(cut) > bytes)
            cut.chop(1);
        const int pos = qMin(edit->cursorPosition(), int(cut.size()));
        // Fires textChanged again, but the cut text now fits and the nested call returns at once.
        // The cursor position is saved beforehand because setText moves it to the end.
        edit->setText(cut);
        edit->setCursorPosition(pos);
    });
}
