#pragma once
// The start-up sequence, headless: single instance, machine identity, the
// central tables (made or upgraded on the embedded default; on a server
// their version checked before anything is written), the account of this
// computer (registration or account login when it has none), the local
// folders, the account's default rows, the sign-in, the store of this
// computer, a default warehouse and the upgrade check. The dialogs are
// reached through StartupUi so that tests drive the sequence.
//
// Any failure before the sign-in completes ends start-up with a message and
// a non-zero exit code; the program never runs on with nobody signed in.
#include "app/SingleInstance.h"

#include <QString>
#include <functional>
#include <memory>

class StartupUi {
public:
    virtual ~StartupUi() = default;
    // Wait text while a step runs.
    virtual void wait(const QString& text) { (void)text; }
    // A job of `steps` steps: its text, and the steps done so far (0 first).
    virtual void progress(const QString& text, int done, int steps) { (void)text, (void)done, (void)steps; }
    // The registration dialog (with its way into an existing account). True
    // when theApp.m_strUserId names an account; false when cancelled.
    virtual bool registerAccount(const QString& shibie) = 0;
    // QR sign-in of an account bound to a phone; true when an employee signed in.
    virtual bool qrSignIn() { return false; }
    // The phone-binding prompt (may sign an employee in).
    virtual void bindingPrompt() {}
    // The employee login; false when cancelled.
    virtual bool employeeLogin() = 0;
    // The store dialog "确认本地商店信息"; true when a store was bound to this computer.
    virtual bool confirmStore() { return false; }
    // The upgrade notice of a newer, not forced version.
    virtual void upgradeNotice() {}
};

class Startup {
public:
    enum class Outcome { Ready, Exit };

    // Where the single-instance lock lives (tests use their own folder).
    QString lockPath;
    // Machine identity; defaults to machine::identity().
    std::function<QString()> identify;

    Outcome run(StartupUi& ui);
    int exitCode() const { return m_exitCode; }

    // User name of the signed-in account, for the status bar.
    static QString accountUserName();

    static inline const QString kNoStore = QStringLiteral("本机还没有绑定门店,请先在门店资料中绑定本机后再启动系统。");

private:
    Outcome stop(int code, const QString& message = QString());
    bool prepareCentral(QString* error);
    bool findAccount(QString* error);
    bool recordComputer(QString* error);
    bool signIn(StartupUi& ui);
    bool storeOfComputer(StartupUi& ui, QString* error);
    bool defaultWarehouse(QString* error);

    std::unique_ptr<SingleInstance> m_instance;
    int m_exitCode = 0;
};
