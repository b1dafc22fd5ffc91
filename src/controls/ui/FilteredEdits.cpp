/*
 * Keeps what is typed into entry fields within a number format, a GBK byte length, a character set
 * or a column's width. The validators judge each change as Acceptable or Invalid, so a half-typed
 * number such as "12." passes and is tidied when the field loses focus. Amount fields fill up
 * their decimals there, while quantity fields just drop a lone minus sign. QPlainTextEdit takes no
 * validator, so its limit trims the text after each change instead.
 */
#include "controls/ui/FilteredEdits.h"

#include "controls/TextRules.h"
#include "data/schema/TableDef.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

QValidator::State NumberTextValidator::validate(QString& input, int&) const
{
    // "-" only first; "." once, after a digit; at most m_decimals behind it.
    qsizetype i = 0;
    if (input.startsWith(QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // isDigit() also accepts digits of other scripts, such as full-width ones; the test below 128
    // keeps to ASCII.
    while (i < input.size() && input[i].isDigit() && input[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    // The empty text and a lone "-" end here too and pass, or the user could neither clear the
    // field nor begin a negative number.
    if (i == input.size())
        return Acceptable;
    if (input[i] != QLatin1Char('.') || digits == 0)
        return Invalid;
    ++i;
    qsizetype fraction = 0;
    while (i < input.size() && input[i].isDigit() && input[i].unicode() < 128) {
        ++i;
        ++fraction;
    }
    // With two decimals "12." and "12.34" pass and "12.345" does not.
    return i == input.size() && fraction <= m_decimals ? Acceptable : Invalid;
}

QValidator::State GbkLengthValidator::validate(QString& input, int& pos) const
{
    // The characters just before the cursor are the ones typed or pasted:
    // drop them from the end of the insertion until the text fits.
    while (textrules::toGbk(input).size() > m_max && pos > 0) {
        // A Chinese character takes two bytes in GBK, so a limit of 60 holds 30 of them; text
        // behind the cursor is never cut.
        input.remove(pos - 1, 1);
        --pos;
    }
    return textrules::toGbk(input).size() > m_max ? Invalid : Acceptable;
}

QValidator::State LettersDigitsValidator::validate(QString& input, int&) const
{
    for (QChar c : input) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')))
            return Invalid;
    }
    return Acceptable;
}

CJineEdit::CJineEdit(QWidget* parent) : CJineEdit(2, parent) {}

CJineEdit::CJineEdit(int decimals, QWidget* parent) : QLineEdit(parent)
{
    setValidator(new NumberTextValidator(decimals, this));
}

QString CJineEdit::completed(const QString& text, int decimals)
{
    // With two decimals "" and "-" become "0.00", "12" becomes "12.00" and "12.3" becomes "12.30".
    if (text.isEmpty() || text == QLatin1String("-"))
        return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    const qsizetype have = text.size() - point - 1;
    return have < decimals ? text + QString(decimals - have, QLatin1Char('0')) : text;
}

void CJineEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The cast relies on the validator set by the constructor; a field of this class must not be
    // given another kind, as digitsOnly() would do.
    const int decimals = static_cast<const NumberTextValidator*>(validator())->decimals();
    const QString done = completed(text(), decimals);
    if (done != text())
        setText(done);
}

CShuliangEdit::CShuliangEdit(QWidget* parent) : CJineEdit(5, parent) {}

void CShuliangEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);  // quantities are not completed
    if (text() == QLatin1String("-"))
        setText(QString());
}

CLimitEdit60::CLimitEdit60(QWidget* parent) : QLineEdit(parent) { setValidator(new GbkLengthValidator(60, this)); }

CLimitEdit150::CLimitEdit150(QWidget* parent) : QLineEdit(parent) { setValidator(new GbkLengthValidator(150, this)); }

CZimuEdit::CZimuEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new LettersDigitsValidator(this)); }

void limitLength(QPlainTextEdit* edit, int maxChars)
{
    // No limit is set for a width of zero or less, which limitToColumn() may pass on.
    if (maxChars <= 0)
        return;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxChars] {
        const QString text = edit->toPlainText();
        const int over = int(text.size()) - maxChars;
        if (over <= 0)
            return;
        // The characters just before the cursor are the ones just typed or pasted.
        QTextCursor c = edit->textCursor();
        const int end = c.position();
        // With a limit of 10, 12 characters and the cursor at 7, over is 2 and positions 5 and 6
        // go. With the cursor at 1 the start stops at 0, and the first two characters go.
        const int start = qMax(0, end - over);
        c.setPosition(start);
        c.setPosition(start + qMin(over, int(text.size()) - start), QTextCursor::KeepAnchor);
        // This emits textChanged again; the nested call finds nothing over the limit and returns.
        c.removeSelectedText();
        edit->setTextCursor(c);
    });
}

void limitToColumn(QLineEdit* edit, const QString& table, const QString& column)
{
    // A width of zero or less leaves the field's own maximum length in place.
    if (const int width = schema::storeTextWidth(table, column); width > 0)
        edit->setMaxLength(width);
}

void limitToColumn(QPlainTextEdit* edit, const QString& table, const QString& column)
{
    limitLength(edit, schema::storeTextWidth(table, column));
}

void digitsOnly(QLineEdit* edit)
{
    // The pattern must match the whole text, and the star lets an empty field pass.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}
