/*
 * Carries out the member list's SMS and Excel import commands. Both SMS paths end alike: the
 * checks come first, then a send request is stored and the send screen is opened to work from it.
 * The import checks the right, asks for the file and a confirmation, and runs with a progress
 * window before it refreshes the caller's list.
 */
#include "members/ui/MemberListCommands.h"

#include "app/Commands.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/ListFrame.h"
#include "members/MemberExcel.h"
#include "sms/SendRequest.h"
#include "sms/SmsQueue.h"

#include <QProgressDialog>

namespace memberlist {

void sendToList(CListFrame* list, const QString& hyidField, const QString& phoneField)
{
    if (list->pager().isEmpty()) {
        prompt::plain(sms::kNobody);
        return;
    }
    if (!prompt::yes(kAskGroup))
        return;
    bool ok = false;
    // The ids come from the query for all rows, not from the page on screen; ok separates a failed
    // read from a result without phones.
    const sms::Phones phones = sms::phonesOf(list->conn(), list->pager().allRowsSql(), hyidField, phoneField, &ok);
    if (!ok) {
        prompt::error(list->conn().lastError(), prompt::kError);
        return;
    }
    if (phones.invalid > 0 && !prompt::yes(sms::kAskBadPhones)) {
        list->RefreshPage();  // back to the list to correct them
        return;
    }
    // Rows still waiting in the outbox stop a new group message, and the user is taken to the
    // screen of cmd::OnOpenDxpt instead.
    if (sms::outboxHasRows()) {
        prompt::warning(sms::kOutboxFull);
        ScreenRegistry::open(cmd::OnOpenDxpt);
        return;
    }
    // Stored before the screen opens, so that the screen can find it.
    sms::setSendRequest({sms::kModeMembers, phones.valid, {}, {}, {}});
    ScreenRegistry::open(cmd::OnOpenFaDuanxin);
}

void sendToOne(const QString& phone, const QString& name)
{
    // An empty refusal means that the phone and name passed.
    const QString refusal = sms::checkSingle(phone, name, kNameTooLong);
    if (!refusal.isEmpty()) {
        prompt::warning(refusal);
        return;
    }
    sms::setSendRequest({sms::kModeSingle, {}, phone, name, name + QLatin1Char(':') + phone});
    ScreenRegistry::open(cmd::OnOpenFaDuanxin);
}

void importFromExcel(QWidget* parent, const std::function<void()>& refresh)
{
    if (!rights::check(memberexcel::kFunction, rights::Operate))
        return;
    CDaoruDlg files(QStringLiteral("huiyuan"), parent);
    if (files.exec() != QDialog::Accepted || !prompt::yes(memberexcel::kAskImport))
        return;
    // With the range 0 to 0 the bar only shows activity, until the import reports its total and
    // sets the maximum.
    QProgressDialog progress(QStringLiteral("正在处理数据,请稍候..."), QString(), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    CAdoConn conn;
    const memberexcel::Outcome o = memberexcel::importFile(
        conn, files.m_strPath, [&](int total) { progress.setMaximum(total); }, [&](int done) { progress.setValue(done); });
    // Closed before the result is shown, so the progress window does not stay up behind the
    // message.
    progress.reset();
    if (!o.ok) {
        prompt::warning(o.message, prompt::kError);
        return;
    }
    prompt::info(memberexcel::kImported, prompt::kDoneInfo);
    if (refresh)
        refresh();
}
}
