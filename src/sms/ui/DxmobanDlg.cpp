/*
 * Lets the user write a new template or change a stored one. The caller sets mode and key, then
 * DoModal tests the right and fills the fields before the window appears, so a refusal or a
 * missing template never leaves an empty editor on screen. OnOK hands the fields to
 * sms::saveTemplate and acts on the result: it places the cursor, opens the word list, or closes
 * with the saved key in m_saved.
 */
#include "sms/ui/DxmobanDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "sms/SmsAccount.h"
#include "sms/SmsTemplates.h"
#include "sms/SmsTexts.h"
#include "sms/ui/MinganDlg.h"
#include "sms/ui/SmsTextFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace smstexts;

CDxmobanDlg::CDxmobanDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTemplateCaption);
    auto* lay = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(kTemplateNameLabel, this));
    m_name = new CLimitEdit60(this);
    nameRow->addWidget(m_name, 1);
    lay->addLayout(nameRow);

    m_frame = new SmsTextFrame(this);
    lay->addWidget(m_frame, 1);

    auto* tools = new QHBoxLayout;
    tools->addWidget(smsNote(kWildcardNote, "rgb(2, 94, 26)", this), 1);
    m_viewWords = new QPushButton(kViewWords, this);
    tools->addWidget(m_viewWords);
    lay->addLayout(tools);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(kSaveTemplate, this);
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    lay->addLayout(buttons);

    connect(m_viewWords, &QPushButton::clicked, this, [this] { OnViewMingan(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnOK(); });
    resize(620, 520);
}

QPlainTextEdit* CDxmobanDlg::textEdit() const { return m_frame->edit(); }

QLabel* CDxmobanDlg::countLabel() const { return m_frame->countLabel(); }

// A false from OnInitDialog becomes Rejected, which the caller treats like a cancel.
int CDxmobanDlg::DoModal() { return OnInitDialog() ? exec() : Rejected; }

bool CDxmobanDlg::OnInitDialog()
{
    if (!rights::check(kFnTemplates, rights::Operate))
        return false;
    const std::optional<sms::AccountSwitches> account = sms::accountSwitches();
    // The button is hidden as well when the switches cannot be read.
    m_viewWords->setVisible(account && account->filter);
    // Any mode other than "edit" is an add and starts with empty fields.
    if (m_strMode != QLatin1String("edit"))
        return true;
    const std::optional<sms::SmsTemplate> t = sms::loadTemplate(m_strMbid.toLongLong());
    if (!t) {
        prompt::warning(smstexts::kTemplateMissing, kHint);
        return false;
    }
    m_name->setText(t->ming);
    m_name->setEnabled(!t->system);  // a system template keeps its name
    m_frame->setText(t->neirong);
    return true;
}

void CDxmobanDlg::OnViewMingan()
{
    CMinganDlg words(this);
    words.exec();
}

void CDxmobanDlg::OnOK()
{
    sms::SmsTemplate t;
    // Key 0 makes saveTemplate insert, any other key makes it update that row. t.system stays
    // false here, as saveTemplate reads the flag itself.
    t.mbid = m_strMode == QLatin1String("edit") ? m_strMbid.toLongLong() : 0;
    t.ming = m_name->text();
    t.neirong = m_frame->text();
    const sms::TemplateSave out = sms::saveTemplate(t);
    if (out.focus == sms::TemplateSave::Name)
        m_name->setFocus();
    else if (out.focus == sms::TemplateSave::Text)
        m_frame->edit()->setFocus();
    if (out.kind == sms::TemplateSave::SensitiveWord)
        OnViewMingan();
    // saveTemplate has shown the reason, so the editor just stays open with what was typed.
    if (out.kind != sms::TemplateSave::Saved)
        return;
    m_saved = out.mbid;
    accept();
}
