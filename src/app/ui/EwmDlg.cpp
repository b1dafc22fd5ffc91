/*
 * Shows a QR code and polls until the scan is confirmed, times out or is called off. The first
 * showing calls start(), which creates the session, and the timer's ticks then drive pollNow();
 * both ways out pass through finish(). m_strPrompt and m_strPhone have to be set before the dialog
 * is shown, as runScan() does, because start() reads them once.
 */
#include "app/ui/EwmDlg.h"
#include "app/PhoneBinding.h"
#include "app/Prompt.h"
#include "printing/QrPicture.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

CEwmDlg::CEwmDlg(QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(this)), m_code(new QLabel(this)), m_wait(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setWindowTitle(qrscan::kCaption);
    auto* layout = new QVBoxLayout(this);
    QPalette blue = m_prompt->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_prompt->setPalette(blue);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setMinimumSize(180, 180);
    m_code->setFrameShape(QFrame::Box);
    m_code->setStyleSheet(QStringLiteral("background: white"));
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->hide();
    layout->addWidget(m_prompt);
    layout->addWidget(m_code, 1);
    layout->addWidget(m_wait);
    m_timer->setInterval(qrscan::kPollMs);
    connect(m_timer, &QTimer::timeout, this, &CEwmDlg::pollNow);
}

CEwmDlg::~CEwmDlg() = default;

// isVisibleTo() looks at the label's own state, so the text can be read even while the dialog
// itself is hidden.
QString CEwmDlg::waitText() const { return m_wait->isVisibleTo(this) ? m_wait->text() : QString(); }

void CEwmDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag keeps a second showing from starting a new
    // session.
    if (!m_started)
        start();
}

void CEwmDlg::start()
{
    m_started = true;
    m_prompt->setText(m_strPrompt);
    QrAction action;
    if (!QrScanSession::actionForPrompt(m_strPrompt, &action))
        return;  // no code and no polling: the dialog can only be closed
    // A fresh code for this opening: rows left by earlier scans cannot match it.
    m_session = std::make_unique<QrScanSession>(action, m_strPhone);
    m_picture = qrpicture::draw(qrpicture::encodeText(m_session->url()), 3);
    m_code->setPixmap(QPixmap::fromImage(m_picture));
    m_timer->start();
}

void CEwmDlg::pollNow()
{
    if (!m_session)
        return;
    switch (m_session->poll()) {
    case QrScanSession::Poll::TimedOut:
        // Stopped first, so that no further tick arrives while the message is open.
        m_timer->stop();
        prompt::plain(qrscan::kTimedOut, prompt::kInfo);
        reject();
        return;
    case QrScanSession::Poll::Opened:
        m_wait->setText(m_session->waitText());
        m_wait->show();
        return;
    case QrScanSession::Poll::Confirmed:
        // Taken before finish() discards the session.
        m_verifiedPhone = m_session->confirmedPhone();
        finish();
        accept();
        return;
    case QrScanSession::Poll::Waiting:
    case QrScanSession::Poll::Failed:
        return;  // the next tick asks again
    }
}

// Escape and the window's close button come here too, so the session is discarded on those paths
// as well.
void CEwmDlg::reject()
{
    finish();
    QDialog::reject();
}

void CEwmDlg::finish()
{
    m_timer->stop();
    if (m_session)
        m_session->discard();  // the code is spent
}

bool qrdialogs::runScan(QWidget* parent, const QString& prompt, const QString& phone, QString* verifiedPhone)
{
    CEwmDlg dlg(parent);
    dlg.m_strPrompt = prompt;
    dlg.m_strPhone = phone;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The caller may pass null; without an accepted scan its string is left untouched.
    if (verifiedPhone)
        *verifiedPhone = dlg.verifiedPhone();
    return true;
}

bool qrdialogs::runQrSignIn(QWidget* parent)
{
    QString phone;
    if (!runScan(parent, qrscan::kSignInPrompt, QString(), &phone))
        return false;
    return phonebinding::signInByVerifiedPhone(phone);
}
