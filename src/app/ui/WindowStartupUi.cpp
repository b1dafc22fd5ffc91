/*
 * Shows the steps of start-up as windows and returns the user's answers to the start-up code. At
 * most one of the wait box and the progress box exists at a time, and each step that opens a
 * dialog calls closeWait() first so that neither stays beside it.
 */
#include "app/ui/WindowStartupUi.h"
#include "app/ui/AppLook.h"
#include "app/ui/BangdingDlg.h"
#include "app/ui/EwmDlg.h"
#include "app/ui/ShengjiDlg.h"
#include "app/ui/SignInDlgs.h"
#include "app/ui/ZhuceDlg.h"
#include "controls/ui/DengdaiDlg.h"
#include "masterdata/ui/PlaceDlgs.h"

WindowStartupUi::WindowStartupUi()
{
    // The dialogs before the main window (registration, sign-in, the first
    // change of password) wear the program's look as those after it do: its
    // colours and its buttons' order, whatever the desktop's theme prefers.
    applook::apply(applook::stored());
}

// Defined here, where CDengdaiDlg and CJinduDlg are complete types; unique_ptr needs that to
// delete them.
WindowStartupUi::~WindowStartupUi() = default;

void WindowStartupUi::wait(const QString& text)
{
    // The progress box goes first; an existing wait box is reused and only its text changes.
    m_progress.reset();
    if (!m_wait)
        m_wait = std::make_unique<CDengdaiDlg>(nullptr, text);
    m_wait->setText(text);
}

void WindowStartupUi::progress(const QString& text, int done, int steps)
{
    // `steps` counts only for the call that creates the box. Later calls move it with `done` until
    // wait() or closeWait() removes it.
    m_wait.reset();
    if (!m_progress) {
        m_progress = std::make_unique<CJinduDlg>();
        m_progress->setSteps(steps);
    }
    m_progress->setText(text);
    m_progress->setStep(done);
}

bool WindowStartupUi::registerAccount(const QString& shibie)
{
    closeWait();
    CZhuceDlg dlg;
    dlg.m_strShibie = shibie;
    const int r = dlg.exec();
    // The mode "log" also counts as success, even when the dialog was not accepted.
    return r == QDialog::Accepted || dlg.m_strMode == QLatin1String("log");
}

bool WindowStartupUi::qrSignIn()
{
    closeWait();
    return qrdialogs::runQrSignIn(nullptr);
}

void WindowStartupUi::bindingPrompt()
{
    closeWait();
    qrdialogs::runBindingPrompt(nullptr);
}

bool WindowStartupUi::employeeLogin()
{
    closeWait();
    CDengluDlg dlg;
    // m_strMode stays empty, which makes this the start-up sign-in and not a change of operator.
    return dlg.exec() == QDialog::Accepted;
}

bool WindowStartupUi::confirmStore()
{
    closeWait();
    return confirmStoreOfThisComputer(nullptr);
}

void WindowStartupUi::upgradeNotice()
{
    closeWait();
    endForUpdater = upgradeui::runNotice(nullptr);
}

void WindowStartupUi::closeWait()
{
    m_wait.reset();
    m_progress.reset();
}
