/*
 * Takes a draft through its checks and into the queue. send tests what needs no database first,
 * then reads the switches, the recipients, the allowance and, with the filter on, the sensitive
 * words; after that each recipient's text is made and all are queued as one unit. Refusals go
 * through refuse or carry their own warning, while an outcome built without values marks a failed
 * read or write.
 */
#include "sms/SmsSend.h"

#include "app/Prompt.h"
#include "data/AdoConn.h"
#include "sms/SensitiveWords.h"
#include "sms/SmsAccount.h"
#include "sms/SmsQueue.h"
#include "sms/SmsTexts.h"
#include "sms/TextLength.h"

namespace sms {

using namespace smstexts;

namespace {
// One key's phone and name; false after a read failure, *found false when
// the row is gone.
bool lookUp(CAdoConn& conn, const QString& lei, qint64 id, Recipient* out, bool* found)
{
    // Both queries name their columns hao and ming, so the same lines read either table. Any lei
    // but kModeMembers would go to danwei; recipientsOf lets only the two group modes get this
    // far.
    const bool members = lei == kModeMembers;
    const Sql sql = members ? Sql("SELECT dianhua AS hao, ming FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", id)
                            : Sql("SELECT tel AS hao, lianxiren AS ming FROM dian.danwei WHERE dwid=:id AND userid=:userid")
                                  .bind("id", id);
    const CRecordset rs = conn.GetRecordSet(sql);
    if (!rs.IsOpen())
        return false;
    *found = !rs.IsEOF();
    if (*found)
        *out = {rs.GetCollect("hao"), rs.GetCollect("ming")};
    // A missing row is still a successful read; recipientsOf then leaves that key out and goes on.
    return true;
}

SendOutcome refuse(const QString& text, SendOutcome::Field focus = SendOutcome::None)
{
    prompt::warning(text, kHint);
    return {SendOutcome::Refused, focus, 0};
}
}  // namespace

std::optional<QList<Recipient>> recipientsOf(const SendRequest& r, const QString& typedNumber,
                                             const QString& connectionName)
{
    if (r.lei == kModeSingle)
        return QList<Recipient>{{r.haoma, r.ming}};
    // Any other lei, the empty one of the typed mode among them, means the number from the field.
    if (r.lei != kModeMembers && r.lei != kModePartners)
        return QList<Recipient>{{typedNumber, kTypedNumberName}};
    CAdoConn conn(connectionName);
    QList<Recipient> out;
    // Keys are looked up one by one, which keeps the list's order. A read failure drops the whole
    // set, so that a group is not sent to in part.
    for (qint64 id : r.ids) {
        Recipient one;
        bool found = false;
        if (!lookUp(conn, r.lei, id, &one, &found))
            return std::nullopt;
        if (found)
            out << one;
    }
    return out;
}

SendOutcome send(const Draft& d, const std::function<void(int, int)>& progress, const QString& connectionName)
{
    if (d.number.isEmpty())
        return refuse(kNoNumber, SendOutcome::Number);
    if (d.text.isEmpty())
        return refuse(kNoText, SendOutcome::Text);
    const bool typed = d.request.lei.isEmpty();
    // Only a typed number is tested for its length here; in the other modes the phones come from
    // the request or the database, not from this field.
    if (typed && !elevenLong(d.number))
        return refuse(kBadNumber, SendOutcome::Number);
    const TextLength length = measure(d.text);
    if (length.tooLong())
        return refuse(kTooLong);

    const std::optional<AccountSwitches> account = accountSwitches(connectionName);
    if (!account)
        return {};
    if (!account->on)
        return refuse(kSwitchedOff);
    const std::optional<QList<Recipient>> recipients = recipientsOf(d.request, d.number, connectionName);
    if (!recipients)
        return {};
    if (recipients->isEmpty())
        return refuse(kNoRecipients);
    const std::optional<int> left = allowance(connectionName);
    if (!left)
        return {};
    // Each recipient costs as many messages as the text is long: 30 recipients of a text of 2
    // messages need an allowance of 60.
    if (recipients->size() * length.messages() > *left)
        return refuse(kNoAllowance);
    if (account->filter) {
        const WordCheck words = CheckMingan(d.text, connectionName);
        if (words == WordCheck::Failed)
            return {};
        if (words == WordCheck::Found) {
            prompt::warning(kSensitive, kHint);
            return {SendOutcome::SensitiveWord, SendOutcome::Text, 0};
        }
    }

    QList<QueueRow> rows;
    for (const Recipient& r : *recipients) {
        // replace() changes the string it is called on, so each recipient starts from a new copy;
        // otherwise the first name would stay in the texts of the others.
        QString text = d.text;
        rows.append({r.hao, text.replace(kCustomerPlaceholder, r.ming)});
    }
    const int total = int(rows.size());
    QString error;
    // queueRows reports only how many rows are in; the total is added here for the progress
    // display.
    const auto queued = [&](int n) {
        if (progress)
            progress(n, total);
    };
    if (!queueRows(rows, account->shenhe, queued, &error, connectionName)) {
        prompt::error(error);
        return {};
    }
    return {SendOutcome::Queued, SendOutcome::None, total};
}
}
