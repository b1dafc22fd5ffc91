#pragma once
// The dialogs of start-up as windows: registration, QR sign-in, binding
// prompt, employee login, the store of this computer and the upgrade notice,
// with the wait box between them.
#include "app/Startup.h"

#include <memory>

class CDengdaiDlg;
class CJinduDlg;

class WindowStartupUi final : public StartupUi {
public:
    WindowStartupUi();
    ~WindowStartupUi() override;

    // The upgrade notice chose to start the updater: the program ends.
    bool endForUpdater = false;

    void wait(const QString& text) override;
    void progress(const QString& text, int done, int steps) override;
    bool registerAccount(const QString& shibie) override;
    bool qrSignIn() override;
    void bindingPrompt() override;
    bool employeeLogin() override;
    bool confirmStore() override;
    void upgradeNotice() override;
    void closeWait();

private:
    std::unique_ptr<CDengdaiDlg> m_wait;
    std::unique_ptr<CJinduDlg> m_progress;
};
