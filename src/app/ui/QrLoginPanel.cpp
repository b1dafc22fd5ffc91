/*
 * Shows a QR code for one scan session and polls that session on a timer, turning its state into a
 * wait text, a time-out or an accountFound signal. Both final results stop the timer before
 * anything else happens.
 */
#include "app/ui/QrLoginPanel.h"
#include "app/Prompt.h"
#include "printing/QrPicture.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

QrLoginPanel::QrLoginPanel(QWidget* parent)
    : QWidget(parent), m_session(QrAction::FindAccount), m_code(new QLabel(this)), m_wait(new QLabel(this)),
      m_timer(new QTimer(this))
{
    // The picture is made once from the session's address, so one panel keeps one code for its
    // whole life.
    m_picture = qrpicture::draw(qrpicture::encodeText(m_session.url()), 3);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setPixmap(QPixmap::fromImage(m_picture));
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_code, 1);
    layout->addWidget(m_wait);
    m_timer->setInterval(qrscan::kPollMs);
    connect(m_timer, &QTimer::timeout, this, &QrLoginPanel::pollNow);
}

// isVisibleTo() asks about the label relative to the panel, so the text is also given while the
// panel itself is hidden.
QString QrLoginPanel::waitText() const { return m_wait->isVisibleTo(this) ? m_wait->text() : QString(); }

bool QrLoginPanel::isPolling() const { return m_timer->isActive(); }

void QrLoginPanel::setPolling(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void QrLoginPanel::cancel()
{
    m_timer->stop();
    m_session.discard();
}

void QrLoginPanel::pollNow()
{
    switch (m_session.poll()) {
    case QrScanSession::Poll::TimedOut:
        // The code's row, if any, is left: the phone may still show its page.
        m_timer->stop();
        // The timer is already stopped, so no tick can poll again while the message is up.
        prompt::plain(qrscan::kTimedOut, prompt::kInfo);
        Q_EMIT timedOut();
        return;
    case QrScanSession::Poll::Opened:
        m_wait->setText(m_session.waitText());
        m_wait->show();
        return;
    case QrScanSession::Poll::Confirmed:
        m_timer->stop();
        m_session.discard();
        Q_EMIT accountFound(m_session.confirmedUserId());
        return;
    case QrScanSession::Poll::Waiting:
    case QrScanSession::Poll::Failed:
        // The timer keeps running, so a failed poll is simply tried again at the next tick.
        return;
    }
}
