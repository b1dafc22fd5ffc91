#pragma once
// One QR scan: a one-time code, the address the phone opens, and the polling
// of zdq.wx_smlog where the cloud service answers.
//
// The cloud service writes a row as soon as a phone opens the address
// (torf 0) and sets torf to 1 once it has verified the phone's owner. Every
// address carries a fresh unguessable code ("fujiama"); the session looks
// only at rows of that code (and of the account, when it knows it), so an
// old confirmation or another computer's scan never counts.
#include "data/AdoConn.h"

#include <QString>

namespace qrscan {
// Prompts of the scan dialog; each is also its mode.
inline const QString kBindPrompt = QStringLiteral("用微信扫描二维码绑定手机");
inline const QString kReleasePrompt = QStringLiteral("用微信扫描二维码解除绑定");
inline const QString kSignInPrompt = QStringLiteral("扫描二维码登录");
inline const QString kCaption = QStringLiteral("扫描二维码");
inline const QString kTimedOut = QStringLiteral("系统操作已超时!");
inline const QString kWaitCode = QStringLiteral("正在等待您输入手机验证码...");  // bind, release
inline const QString kWaitVerify = QStringLiteral("系统正验证您的手机...");       // sign-in
inline const QString kWaitAccount = QStringLiteral("正在读取手机验证...");       // account login

constexpr int kPollMs = 1500;
constexpr int kMaxTicks = 360;  // nine minutes of polling

// Setting key of the cloud service's QR endpoint ("https://host:port"); the
// default is https on port 52221 of the central server's host. A value
// without a scheme is https; plain http only where the value says so.
inline const QString kEndpointKey = QStringLiteral("qr/endpoint");
QString endpoint();

// kCodeLength characters of 5 bits each (130 bits) from the system's
// cryptographic random source.
constexpr int kCodeLength = 26;
QString newCode();
}

enum class QrAction { Bind, Release, SignIn, FindAccount };

class QrScanSession {
public:
    enum class Poll { Waiting, Opened, Confirmed, TimedOut, Failed };

    // `userId` is the account for Bind, Release and SignIn (theApp's when
    // empty); FindAccount learns the account from the answer.
    explicit QrScanSession(QrAction action, const QString& phone = QString(), const QString& userId = QString());

    // The action of a scan dialog prompt; false for an unknown text.
    static bool actionForPrompt(const QString& prompt, QrAction* action);

    QrAction action() const { return m_action; }
    const QString& code() const { return m_code; }
    QString url() const;

    // One tick: asks wx_smlog for rows of the code. The tick that reaches
    // kMaxTicks answers TimedOut whatever the table holds.
    Poll poll();
    int ticks() const { return m_ticks; }
    // Text for the wait box once the phone has opened the address.
    QString waitText() const;

    // From the confirmed row.
    const QString& confirmedUserId() const { return m_userIdFound; }
    const QString& confirmedPhone() const { return m_phoneFound; }

    // Removes the rows of this code (the scan is over).
    bool discard();

private:
    QrAction m_action;
    QString m_phone;
    QString m_userId;
    QString m_code;
    int m_ticks = 0;
    QString m_userIdFound;
    QString m_phoneFound;
    CAdoConnZdq m_connZdq;
};
