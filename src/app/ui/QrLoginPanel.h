#pragma once
// The QR half of the account login: a code for this opening of the dialog,
// polled while the panel is shown. The dialog embeds the panel, turns the
// polling on and off with its "忘记用户名和密码?" box and, on accountFound,
// signs the account in.
#include "app/QrScan.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

class QrLoginPanel : public QWidget {
    Q_OBJECT
public:
    explicit QrLoginPanel(QWidget* parent = nullptr);

    const QrScanSession& session() const { return m_session; }
    QImage picture() const { return m_picture; }
    QString waitText() const;
    bool isPolling() const;

    // Polls only while on; ticks counted so far are kept for the time-out.
    void setPolling(bool on);
    // The dialog is cancelled: the code's rows are removed.
    void cancel();

public Q_SLOTS:
    void pollNow();

Q_SIGNALS:
    void accountFound(const QString& userId);
    void timedOut();  // after "系统操作已超时!"

private:
    QrScanSession m_session;
    QImage m_picture;
    QLabel* m_code;
    QLabel* m_wait;
    QTimer* m_timer;
};
