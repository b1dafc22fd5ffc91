/*
 * Offers a published upgrade and starts the updater, and registers the upgrade and sign-in
 * commands. The dialog records whether the program must end, runNotice() passes that on, and
 * OnCheckUpgrade() closes the main frame on it. registerSignInCommands() also fills the hooks in
 * theApp through which other code writes the session log or changes the operator.
 */
#include "app/ui/ShengjiDlg.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/SessionLog.h"
#include "app/Upgrade.h"
#include "app/ui/DialogPicture.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/SignInDlgs.h"
#include "controls/ui/DengdaiDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CShengjiDlg::CShengjiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("发现升级版本"));
    m_stNotes = new QLabel(QStringLiteral("发现有新的版本可以使用!"), this);
    m_stNotes->setWordWrap(true);
    m_chkNoMore = new QCheckBox(QStringLiteral("以后不再提示"), this);
    auto* box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("升级"), QDialogButtonBox::AcceptRole)->setDefault(true);
    // The upgrade's picture stands left of the release notes.
    auto* notes = new QHBoxLayout;
    notes->addWidget(dialogPicture(this, navart::Glyph::Upgrade, QColor(0x2e, 0x8b, 0x57), 64), 0, Qt::AlignTop);
    notes->addWidget(m_stNotes, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(notes);
    layout->addWidget(m_chkNoMore);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &CShengjiDlg::accept);

    // The general text set above stays when nothing is published or the notes are empty.
    const upgrade::Published p = upgrade::read();
    if (p.found && !p.beizhu.isEmpty())
        m_stNotes->setText(p.beizhu);
    // Set before the signal is connected, so showing the stored choice does not write it back.
    m_chkNoMore->setChecked(upgrade::noticeOff());
    // Stored at once, whichever way the notice then closes.
    connect(m_chkNoMore, &QCheckBox::toggled, this, &CShengjiDlg::OnNoMoreReminder);
}

QString CShengjiDlg::notes() const { return m_stNotes->text(); }

void CShengjiDlg::OnNoMoreReminder() { upgrade::setNoticeOff(m_chkNoMore->isChecked()); }

void CShengjiDlg::accept()
{
    // Only the upgrade button leads here, so closing the notice another way starts no updater.
    m_bEndProgram = upgrade::startUpdater();
    QDialog::accept();
}

namespace upgradeui {
bool runNotice(QWidget* parent)
{
    CShengjiDlg dlg(parent);
    // The dialog's result is not used; endProgram() alone tells whether to leave.
    dlg.exec();
    return dlg.endProgram();
}

void OnCheckUpgrade(QWidget* parent)
{
    upgrade::Published p;
    {
        // The block takes the wait window down before a message or the notice appears, and on the
        // early return too.
        CDengdaiDlg wait(parent, upgrade::kChecking);
        theApp.m_connYonghu.Connect();
        if (!theApp.m_bConnected)
            return;  // the connection has said why
        p = upgrade::read();
    }
    // An equal version counts as the latest, and so does finding nothing published. The "no more"
    // choice is not asked here, since the user started this check.
    if (!p.found || p.banben <= theApp.m_nVersion) {
        prompt::info(upgrade::kLatest);
        return;
    }
    // The updater replaces the program: leave the way closing the window does.
    if (runNotice(parent) && CMainFrame::instance())
        CMainFrame::instance()->close();
}
}

void registerSignInCommands()
{
    ScreenRegistry::registerDialog(cmd::OnOpenMima, [](QWidget* parent) {
        CMimaDlg dlg(parent);
        dlg.exec();
    });
    ScreenRegistry::registerAction(cmd::OnCheckUpgrade, [] { upgradeui::OnCheckUpgrade(CMainFrame::instance()); });
    theApp.m_writeSessionLog = [] { CRizhi().WriteLogFile(); };
    theApp.m_changeOperatorSignIn = [] {
        CDengluDlg dlg(CMainFrame::instance());
        dlg.m_strMode = QStringLiteral("huan");
        const bool signedIn = dlg.exec() == QDialog::Accepted;
        // Checked whether or not the sign-in succeeded. exit() only tells the event loop to end,
        // so the result is still returned to the caller.
        if (dlg.endProgram())
            QApplication::exit(0);
        return signedIn;
    };
}
