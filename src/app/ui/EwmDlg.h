#pragma once
// The QR scan dialog: shows the code a phone scans with WeChat and waits,
// polling every 1.5 seconds, until the cloud service confirms the scan. Its
// prompt is its mode (qrscan::kBindPrompt, kReleasePrompt, kSignInPrompt).
// It writes nothing about bindings or sign-ins; the caller does that with
// the confirmed phone.
#include "app/QrScan.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QTimer;

class CEwmDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEwmDlg(QWidget* parent = nullptr);
    ~CEwmDlg() override;

    QString m_strPrompt;  // set before the dialog opens
    QString m_strPhone;   // phone to bind or release; empty when the caller has none

    // Valid once the dialog has opened (nullptr for an unknown prompt).
    const QrScanSession* session() const { return m_session.get(); }
    QImage picture() const { return m_picture; }
    QString waitText() const;  // empty while the wait line is hidden
    const QTimer* pollTimer() const { return m_timer; }

    // What the confirmed row named (after Accepted).
    QString verifiedPhone() const { return m_verifiedPhone; }

public Q_SLOTS:
    void pollNow();  // one tick of the timer
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void start();
    void finish();

    std::unique_ptr<QrScanSession> m_session;
    QLabel* m_prompt;
    QLabel* m_code;
    QLabel* m_wait;
    QTimer* m_timer;
    QImage m_picture;
    QString m_verifiedPhone;
    bool m_started = false;
};

namespace qrdialogs {
// Runs the scan dialog; true when the scan was confirmed, with the phone the
// cloud service verified in *verifiedPhone.
bool runScan(QWidget* parent, const QString& prompt, const QString& phone = QString(), QString* verifiedPhone = nullptr);
// Start-up's QR sign-in of a bound account: the scan, then the employee whose
// phone was verified. True when an employee was signed in.
bool runQrSignIn(QWidget* parent);
}
