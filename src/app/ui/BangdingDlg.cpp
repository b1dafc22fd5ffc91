/*
 * Asks whether to bind a phone, and on agreement runs the QR scan and then the sign-in. The
 * constructor lays out the box, wires its buttons and makes sure a reminder row exists; accept()
 * then carries the phone number from the scan to phonebinding. The check box saves its state by
 * itself, apart from the way the dialog is closed.
 */
#include "app/ui/BangdingDlg.h"
#include "app/ui/DialogPicture.h"
#include "app/PhoneBinding.h"
#include "app/QrScan.h"
#include "app/ui/EwmDlg.h"
#include "data/Database.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CBangdingDlg::CBangdingDlg(QWidget* parent) : QDialog(parent), m_chkNoRemind(new QCheckBox(QStringLiteral("以后不再提醒"), this))
{
    setWindowTitle(kCaption);
    QLabel* icon = dialogPicture(this, QStyle::SP_MessageBoxQuestion);
    auto* text = new QLabel(kText, this);
    text->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);

    auto* bind = new QPushButton(QStringLiteral("绑定"), this);
    bind->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chkNoRemind);
    bottom->addStretch();
    bottom->addWidget(bind);
    bottom->addWidget(help);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(bind, &QPushButton::clicked, this, &CBangdingDlg::accept);
    connect(help, &QPushButton::clicked, this, &CBangdingDlg::OnHelpPage);
    connect(cancel, &QPushButton::clicked, this, &CBangdingDlg::reject);
    // clicked comes from the user's own action and not from setChecked(), so setting the box in
    // code saves nothing.
    connect(m_chkNoRemind, &QCheckBox::clicked, this, &CBangdingDlg::OnNoMoreReminder);

    // A first showing leaves the reminder on for the next start.
    phonebinding::ensureReminderRow();
}

void CBangdingDlg::OnNoMoreReminder() { phonebinding::setNoReminder(m_chkNoRemind->isChecked()); }

void CBangdingDlg::OnHelpPage()
{
    // The stored address wins; the built-in one serves when the key is absent.
    const QString page = Database::settings()
                             .value(kHelpKey, QStringLiteral("http://www.tavrin.com/help/bangding.html"))
                             .toString();
    QDesktopServices::openUrl(QUrl(page));
}

void CBangdingDlg::accept()
{
    // Filled by a successful scan. The && below keeps the sign-in from running with an empty
    // number after a cancelled one.
    QString phone;
    // A cancelled or timed-out scan closes the prompt without a sign-in.
    if (qrdialogs::runScan(this, qrscan::kBindPrompt, QString(), &phone) && !phonebinding::signInAfterBinding(phone))
        return;  // the reason was shown; the prompt stays open
    QDialog::accept();
}

void qrdialogs::runBindingPrompt(QWidget* parent)
{
    CBangdingDlg dlg(parent);
    dlg.exec();
}
