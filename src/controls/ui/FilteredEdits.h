#pragma once
// Edit boxes that admit only what their field may hold. The rule checks the
// whole text that a keystroke or a paste would give, at the real cursor, so
// pasted text obeys it as typed text does; text set by the program is kept.
//
//   CJineEdit      amount: digits, one leading "-", one "." after a digit, 2 decimals;
//                  on losing the focus "" and "-" become 0.00 and decimals are completed.
//   CShuliangEdit  quantity: the same with 5 decimals; a lone "-" is cleared on leaving.
//   CLimitEdit60 / CLimitEdit150  at most 60 / 150 bytes in GBK (a Chinese character counts 2).
//   CZimuEdit      ASCII letters and digits only.
#include <QLineEdit>
#include <QValidator>

class NumberTextValidator : public QValidator {
public:
    NumberTextValidator(int decimals, QObject* parent) : QValidator(parent), m_decimals(decimals) {}
    State validate(QString& input, int& pos) const override;
    int decimals() const { return m_decimals; }

private:
    int m_decimals;
};

// Cuts what was just inserted so that the text stays within the byte limit.
class GbkLengthValidator : public QValidator {
public:
    GbkLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), m_max(maxBytes) {}
    State validate(QString& input, int& pos) const override;

private:
    int m_max;
};

class LettersDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class CJineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CJineEdit(QWidget* parent = nullptr);
    // The text completed as on leaving the field ("7" -> "7.00").
    static QString completed(const QString& text, int decimals);

protected:
    explicit CJineEdit(int decimals, QWidget* parent);
    void focusOutEvent(QFocusEvent* e) override;
};

class CShuliangEdit : public CJineEdit {
    Q_OBJECT
public:
    explicit CShuliangEdit(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

class CLimitEdit60 : public QLineEdit {
    Q_OBJECT
public:
    explicit CLimitEdit60(QWidget* parent = nullptr);
};

class CLimitEdit150 : public QLineEdit {
    Q_OBJECT
public:
    explicit CLimitEdit150(QWidget* parent = nullptr);
};

class CZimuEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CZimuEdit(QWidget* parent = nullptr);
};

class QPlainTextEdit;
// Keeps a multi-line box to `maxChars` characters: what a keystroke or a
// paste adds beyond that is cut off where it was inserted.
void limitLength(QPlainTextEdit* edit, int maxChars);
// Limits a box that writes `column` of store table `table` to the characters
// the column keeps, as the schema description gives them.
void limitToColumn(QLineEdit* edit, const QString& table, const QString& column);
void limitToColumn(QPlainTextEdit* edit, const QString& table, const QString& column);
// Admits the digits 0-9 only.
void digitsOnly(QLineEdit* edit);
