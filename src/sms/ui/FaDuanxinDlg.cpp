/*
 * Composes one message and queues it for a typed number or for recipients chosen by the caller.
 * The caller fills m_request before DoModal: an empty lei leaves the number field open for typing,
 * any other value fixes the recipients and locks the field. The text lives in the edit box of
 * m_frame, which m_neirong also points to; the heading and a loaded template rewrite it through
 * setText. OnOK gathers request, number and text into a Draft, leaves the checks and the queueing
 * to sms::send and follows its outcome.
 */
#include "sms/ui/FaDuanxinDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "sms/SmsAccount.h"
#include "sms/SmsSend.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"
#include "sms/ui/DxptDlg.h"
#include "sms/ui/MinganDlg.h"
#include "sms/ui/SmsTextFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using namespace smstexts;

CFaDuanxinDlg::CFaDuanxinDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kSendCaption);
    auto* lay = new QVBoxLayout(this);

    m_frame = new SmsTextFrame(this);
    m_neirong = m_frame->edit();
    lay->addWidget(m_frame);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(kNumberLabel, this));
    m_haoma = new QLineEdit(this);
    digitsOnly(m_haoma);
    numberRow->addWidget(m_haoma, 1);
    lay->addLayout(numberRow);

    auto* tools = new QHBoxLayout;
    m_loadTemplate = new QPushButton(kLoadTemplate, this);
    m_viewWords = new QPushButton(kViewWords, this);
    m_title = new QCheckBox(kSetHeading, this);
    tools->addWidget(m_loadTemplate);
    tools->addWidget(smsNote(kWildcardNote, "rgb(2, 94, 26)", this), 1);
    tools->addWidget(m_viewWords);
    tools->addWidget(m_title);
    lay->addLayout(tools);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_send = new QPushButton(kSend, this);
    m_send->setDefault(true);
    buttons->addWidget(m_send);
    lay->addLayout(buttons);

    connect(m_loadTemplate, &QPushButton::clicked, this, [this] { OnLoadTemplate(); });
    connect(m_viewWords, &QPushButton::clicked, this, [this] { OnViewMingan(); });
    connect(m_title, &QCheckBox::clicked, this, [this] { OnSetTitle(); });
    connect(m_send, &QPushButton::clicked, this, [this] { OnOK(); });
    resize(620, 520);
}

int CFaDuanxinDlg::DoModal()
{
    if (!rights::check(kFnSend, rights::Operate))
        return Rejected;
    const std::optional<sms::AccountSwitches> account = sms::accountSwitches();
    m_viewWords->setVisible(account && account->filter);
    if (!m_request.lei.isEmpty()) {
        m_haoma->setEnabled(false);  // the caller's recipients cannot be changed
        const bool group = m_request.lei != sms::kModeSingle;
        m_haoma->setText(group ? kNumberList : m_request.haomaList);
        // A group is read once before the window opens, so that a selection without recipients is
        // refused before a text is typed. The list is only tested here, not kept.
        if (group) {
            const auto recipients = sms::recipientsOf(m_request, {});
            // recipientsOf has shown the read failure, so no second message follows.
            if (!recipients)
                return Rejected;
            if (recipients->isEmpty()) {
                prompt::warning(kNoRecipients, kHint);
                return Rejected;
            }
        }
    }
    return exec();
}

QLabel* CFaDuanxinDlg::countLabel() const { return m_frame->countLabel(); }

void CFaDuanxinDlg::setText(const QString& text) { m_frame->setText(text); }

void CFaDuanxinDlg::OnChangeNeirong() { m_frame->updateCount(); }

void CFaDuanxinDlg::OnSetTitle()
{
    QString text = m_neirong->toPlainText();
    // Ticking adds one heading in front; unticking removes every exact copy, wherever it stands in
    // the text. A heading the user has edited no longer matches and stays.
    if (m_title->isChecked())
        text.prepend(kHeading);
    else
        text.remove(kHeading);
    setText(text);
}

void CFaDuanxinDlg::OnLoadTemplate()
{
    CXuanzeDlg picker(this);
    picker.m_strKind = QStringLiteral("选择模板");
    picker.m_strMode = QStringLiteral("dlg");
    if (picker.DoModal() != Accepted || picker.m_strId.isEmpty())
        return;
    CAdoConn conn;
    // xt=0 limits loading to the account's own templates; picking a system one finds no row and
    // leaves the text as it is.
    const CRecordset rs = conn.GetRecordSet(Sql("SELECT neirong FROM dian.dx_moban WHERE mbid=:id AND xt=0 AND userid=:userid")
                                                .bind("id", picker.m_strId.toLongLong()));
    if (!rs.IsOpen() || rs.IsEOF())
        return;
    const QString text = rs.GetCollect("neirong");
    // The template replaces the whole text, heading included, so the heading is put back while the
    // box is ticked.
    setText(m_title->isChecked() ? kHeading + text : text);
}

void CFaDuanxinDlg::OnViewMingan()
{
    CMinganDlg words(this);
    words.exec();
}

void CFaDuanxinDlg::OnOK()
{
    sms::Draft d;
    d.request = m_request;
    d.number = m_haoma->text();
    d.text = m_neirong->toPlainText();
    m_send->setEnabled(false);  // one send at a time
    // Declared outside the inner block, whose end destroys the progress window before the focus is
    // set or another dialog opens.
    sms::SendOutcome out;
    {
        // Shown once the checks have passed and the rows are being queued.
        std::unique_ptr<CJinduDlg> progress;
        out = sms::send(d, [&](int done, int total) {
            if (!progress) {
                progress = std::make_unique<CJinduDlg>(this);
                progress->setSteps(total);
            }
            progress->setStep(done);
        });
    }
    // Enabled again whatever the outcome, as the dialog stays open after a refusal or failure for
    // another try.
    m_send->setEnabled(true);
    if (out.focus == sms::SendOutcome::Number)
        m_haoma->setFocus();
    else if (out.focus == sms::SendOutcome::Text)
        m_neirong->setFocus();
    if (out.kind == sms::SendOutcome::SensitiveWord)
        OnViewMingan();
    if (out.kind != sms::SendOutcome::Queued)
        return;
    CDxptDlg platform(this);
    // The rows are queued by now, so the page decides only whether the count is shown: with
    // out.queued at 3 and no page opened, the message says 3. The dialog closes as Accepted either
    // way.
    if (!platform.DoModal())
        prompt::info(kQueuedCount.arg(out.queued), kSendCaption);
    accept();
}
