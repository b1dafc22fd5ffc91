/*
 * Asks whether to look at the members with a birthday and reports the answer as the dialog's
 * result. The check box works apart from that result: it is loaded from the prompt switch stored
 * under m_lei and written back at each click, whichever button ends the dialog.
 */
#include "members/ui/SrtxDlg.h"
#include "app/ui/DialogPicture.h"

#include "app/PromptSwitch.h"
#include "members/Birthdays.h"
#include "members/ui/HyshengriDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSrtxDlg::CSrtxDlg(const QString& text, QWidget* parent, const QString& lei)
    : QDialog(parent), m_lei(lei.isEmpty() ? birthdays::kPromptKind : lei)
{
    setWindowTitle(QStringLiteral("生日提醒对话框"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* icon = dialogPicture(this, QStyle::SP_MessageBoxInformation);
    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(m_text, 1);
    lay->addLayout(top);
    m_noMore = new QCheckBox(QStringLiteral("下次不再提示"), this);
    // Set before the connection below, and that one listens to clicked, which setChecked does not
    // emit, so loading the state never writes it back.
    m_noMore->setChecked(promptswitch::caozuo(m_conn, m_lei) == 1);
    lay->addWidget(m_noMore, 0, Qt::AlignLeft);  // a click beside its text does not tick it
    auto* buttons = new QHBoxLayout;
    m_view = new QPushButton(QStringLiteral("查看"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_settings = new QPushButton(QStringLiteral("设置"), this);
    // Enter answers with the view button.
    m_view->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : {m_view, m_cancel, m_settings})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(m_view, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_settings, &QPushButton::clicked, this, &CSrtxDlg::OnSettings);
    connect(m_noMore, &QCheckBox::clicked, this, &CSrtxDlg::OnNoMorePrompt);
}

void CSrtxDlg::OnNoMorePrompt()
{
    promptswitch::setNoMore(m_conn, m_lei, m_noMore->isChecked());
}

void CSrtxDlg::OnSettings()
{
    CHyshengriDlg dlg(this);
    dlg.exec();
    // Rejected whatever the rule dialog returned, because the count in the text belongs to the
    // rule as it was before.
    reject();  // a changed rule counts at the next check
}
