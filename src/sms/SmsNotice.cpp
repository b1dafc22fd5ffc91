/*
 * Turns the values of a posted transaction into a text message and queues it. sendNotice first
 * rules out mistakes of the calling code, then reads the account, allowance, template and
 * signature in turn and stops at the first refusal or failure. Only then is the text filled,
 * measured and queued, and the platform page opened, so an earlier exit leaves no row in the
 * queue.
 */
#include "sms/SmsNotice.h"

#include "app/Prompt.h"
#include "data/AdoConn.h"
#include "data/UnitOfWork.h"
#include "sms/SmsAccount.h"
#include "sms/SmsPlatform.h"
#include "sms/SmsQueue.h"
#include "sms/SmsSignature.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"

#include <QHash>

namespace sms {

using namespace smstexts;

QStringList placeholdersOf(const QString& templateName)
{
    static const QHash<QString, QStringList> all{
        {kTemplateTopUp, {"{客户}", "{时间}", "{充值金额}", "{现金}", "{现有金额}"}},
        {kTemplateRedemption, {"{客户}", "{时间}", "{礼品}", "{兑换积分}", "{剩余积分}"}},
        {kTemplateRetail, {"{客户}", "{时间}", "{消费金额}", "{现有余额}", "{获得积分}", "{累计积分}"}},
        {kTemplateSale, {"{时间}", "{客户}", "{商品}"}},
    };
    return all.value(templateName);
}

QString fillNotice(const QString& templateText, const Notice& n)
{
    QString text = templateText;
    // The name does not use up a value, so next moves only for the other placeholders: for
    // kTemplateSale, values {t, g} put t for {时间}, the name for {客户} and g for {商品}. A placeholder
    // the template text lacks still uses up its value, which keeps the later ones in step.
    int next = 0;
    for (const QString& p : placeholdersOf(n.templateName))
        text.replace(p, p == kCustomerPlaceholder ? n.name : n.values.value(next++));
    return text;
}

namespace {
NoticeResult refuseNotice(const QString& text)
{
    prompt::warning(text, kHint);
    return NoticeResult::Refused;
}
}

NoticeResult sendNotice(const Notice& n, const QString& connectionName)
{
    CAdoConn store(connectionName);
    // Queued inside the sender's unit, a failed notice would undo its posting.
    if (UnitOfWork::inUnit(store.connectionName())) {
        qCritical("sms::sendNotice called inside a unit of work");
        return NoticeResult::Failed;
    }
    // The 1 stands for the name: a top-up has five placeholders and needs four values. An unknown
    // template name has no placeholders and ends here too, as the left side is at least 1.
    if (n.values.size() + 1 != placeholdersOf(n.templateName).size()) {
        qCritical("sms::sendNotice: the values do not match the placeholders of the template");
        return NoticeResult::Failed;
    }

    const std::optional<AccountSwitches> account = accountSwitches(connectionName);
    if (!account)
        return NoticeResult::Failed;
    if (!account->on)
        return refuseNotice(kSwitchedOff);
    if (!elevenLong(n.phone))
        return refuseNotice(kNoticeBadPhone);
    const std::optional<int> left = allowance(connectionName);
    if (!left)
        return NoticeResult::Failed;
    const CRecordset tpl = store.GetRecordSet(
        Sql("SELECT neirong FROM dian.dx_moban WHERE ming=:ming AND userid=:userid").bind("ming", n.templateName));
    if (!tpl.IsOpen())
        return NoticeResult::Failed;
    if (tpl.IsEOF())
        return refuseNotice(kNoTemplate.arg(n.templateName));
    const std::optional<QString> signature = accountSignature(connectionName);
    if (!signature)
        return NoticeResult::Failed;
    const QString text = signedText(fillNotice(tpl.GetCollect("neirong"), n), *signature);
    // Measured after filling and signing, because the name, the values and the signature all add
    // to the length.
    if (measure(text).messages() > *left)
        return refuseNotice(kNoAllowance);
    QString error;
    // Notices are queued with a fixed shenhe of 1, not the account's own flag, and without a
    // progress callback.
    if (!queueRows({{n.phone, text}}, 1, {}, &error, connectionName)) {
        prompt::error(error);
        return NoticeResult::Failed;
    }
    openPage();
    return NoticeResult::Queued;
}
}
