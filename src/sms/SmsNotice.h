#pragma once
// The automatic notices: after a top-up, a points exchange, a retail sale
// to a member or a sales delivery has been posted and committed, its sender
// hands the template name, the recipient and the values here. The notice is
// built from the account's template of that name with the account's
// signature (the one the template screen keeps) appended, checked and queued
// in its own unit, then the SMS platform page opens. A refusal or failure is
// shown and leaves the sender's posting as it is.
//
//     sms::sendNotice({sms::kTemplateTopUp, member.dianhua, member.ming,
//                      {time, credited, cash, balance}});
#include <QString>
#include <QStringList>

namespace sms {

inline const QString kTemplateTopUp = QStringLiteral("会员充值");
inline const QString kTemplateRedemption = QStringLiteral("积分兑换");
inline const QString kTemplateRetail = QStringLiteral("会员消费");
inline const QString kTemplateSale = QStringLiteral("销售发货");

// The placeholders of a template, in the order they are filled; "{客户}"
// among them is the recipient's name. Empty for another name.
QStringList placeholdersOf(const QString& templateName);

struct Notice {
    QString templateName;
    QString phone;
    QString name;        // the recipient's name (a customer's contact person)
    QStringList values;  // the template's other placeholders, in placeholdersOf() order
};

// The text of the template with every placeholder filled.
QString fillNotice(const QString& templateText, const Notice& n);

enum class NoticeResult { Queued, Refused, Failed };

// Must run after the sender's own unit has committed, never inside it.
NoticeResult sendNotice(const Notice& n, const QString& connectionName = {});
}
