#pragma once
// Employee sign-in, change of one's own password, and the password half of
// the account login. The dialogs gather the texts and call these; every
// message goes through prompt, so tests drive them headless.
#include "data/AdoConn.h"

#include <QString>

// Employee sign-in of theApp's account.
class EmployeeSignIn {
public:
    enum class Outcome { NeedNumber, Refused, TooManyAttempts, SignedIn, Failed };

    // True while the administrator "admin" still has the default password.
    bool defaultPasswordHint();
    // True when the signed-in employee is an administrator whose password is
    // still the built-in first one: a new one is asked for before the main
    // window opens, and refusing it ends the sign-in.
    static bool firstPasswordInUse();
    // One press of "登录". TooManyAttempts: the program must end (exit 0).
    Outcome attempt(const QString& jibie, const QString& bianhao, const QString& mima);
    int failCount() const { return m_nFailCount; }

    static QString hintText();

private:
    CAdoConn m_conn;
    int m_nFailCount = 0;
};

// Change of the signed-in employee's own password.
class PasswordChange {
public:
    enum class Outcome { WrongOld, Mismatch, EmptyNew, Changed, Failed };
    Outcome change(const QString& oldPassword, const QString& newPassword, const QString& repeat);

private:
    CAdoConn m_conn;
};

// Account login with the account's name and password (the QR way in is
// elsewhere). Sets theApp.m_strUserId and m_bLoggedIn on success.
class AccountSignIn {
public:
    enum class Outcome { NeedName, Refused, TooManyAttempts, SignedIn };
    Outcome attempt(const QString& yonghu, const QString& mima);
    int failCount() const { return m_nFailCount; }

private:
    CAdoConnYonghu m_connYonghu;
    int m_nFailCount = 0;
};

namespace signin {
inline const QString kTooMany = QStringLiteral("请不要试图重复登录系统!");
inline const QString kWarning = QStringLiteral("警告信息");
inline const QString kFailed = QStringLiteral("登录失败");
inline const QString kDone = QStringLiteral("完成信息");
// Signs theApp's employee in: server time, sign-in row (kept for the
// session log). Used by every way of signing in.
bool completeSignIn(const QString& bianhao, const QString& jibie, const QString& ygid, QString* error);
}
