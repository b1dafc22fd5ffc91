#pragma once
// The text frame that the send dialog and the template editor share: the
// text box in its font and colour, the count line kept up to date as the
// text changes, and the note on the law under them.
#include <QGroupBox>

class QLabel;
class QPlainTextEdit;

class SmsTextFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit SmsTextFrame(QWidget* parent = nullptr);

    QString text() const;
    // Replaces the text (the count line follows) and puts the cursor at its end.
    void setText(const QString& text);
    void updateCount();

    QPlainTextEdit* edit() const { return m_neirong; }
    QLabel* countLabel() const { return m_count; }

private:
    QPlainTextEdit* m_neirong;
    QLabel* m_count;
};

// A label in the colour the SMS dialogs give their notes.
QLabel* smsNote(const QString& text, const char* colour, QWidget* parent);
