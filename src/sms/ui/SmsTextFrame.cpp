/*
 * Builds the frame round the text box and keeps its count line in step with the text. Typing and
 * setText both end in the box's textChanged signal, which runs updateCount; that measures the
 * whole text afresh, so no count is stored that could go stale.
 */
#include "sms/ui/SmsTextFrame.h"

#include "controls/ui/Faces.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace smstexts;

QLabel* smsNote(const QString& text, const char* colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QString::fromLatin1("color: %1;").arg(QLatin1String(colour)));
    return l;
}

SmsTextFrame::SmsTextFrame(QWidget* parent) : QGroupBox(kTextFrame, parent)
{
    auto* inFrame = new QVBoxLayout(this);
    m_neirong = new QPlainTextEdit(this);
    QFont f(faces::kSong);
    f.setPointSize(14);
    m_neirong->setFont(f);
    m_neirong->setStyleSheet(QStringLiteral("color: rgb(158, 48, 1);"));
    m_count = new QLabel(this);
    inFrame->addWidget(m_neirong);
    inFrame->addWidget(m_count);
    inFrame->addWidget(smsNote(kLawNote, "rgb(0, 0, 255)", this));
    connect(m_neirong, &QPlainTextEdit::textChanged, this, &SmsTextFrame::updateCount);
    // Connecting sends no signal, so this call fills the count line for the still empty box.
    updateCount();
}

QString SmsTextFrame::text() const { return m_neirong->toPlainText(); }

void SmsTextFrame::setText(const QString& text)
{
    m_neirong->setPlainText(text);
    // setPlainText leaves the cursor at the start; without the move, typing would go in front of
    // the text.
    m_neirong->moveCursor(QTextCursor::End);
}

void SmsTextFrame::updateCount() { m_count->setText(kCountLine.arg(sms::measure(text()).total())); }
