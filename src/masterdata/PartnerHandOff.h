#pragma once
// What the partner and customer lists hand to the SMS send dialog: the
// chosen partners' keys (or the one row's phone and contact), never a
// statement. The send dialog takes the request when it opens. The trade
// detail gets the partner's key through theApp.m_strOpenBianhao.
#include "data/AdoConn.h"

#include <QList>
#include <QString>

namespace partnerhandoff {

inline const QString kNobody = QStringLiteral("没有发送的对象");
inline const QString kAskGroup = QStringLiteral("是否要给该列表显示的所有单位(客户)群发短信?");
inline const QString kAskBadPhones =
    QStringLiteral("有一个或多个会员电话号码不合规范,按是系统自动筛选,按否返回修改!");
inline const QString kOutboxFull = QStringLiteral("您的发件箱里有未发送的短信!");
inline const QString kBadSinglePhone = QStringLiteral("无法发送短信,电话号码为空或不是11位号码!");
inline const QString kLongContact = QStringLiteral("联系人字数不能超过4个!");

struct SmsRequest {
    QString lei;           // "danwei" (partners or customers of a list) or "single"
    QList<qint64> dwids;   // "danwei": the recipients, in list order
    QString haoma, ming;   // "single": the phone and the contact put for {客户}
    QString haomaList;     // "single": contact + ":" + phone
};
void setSmsRequest(const SmsRequest& r);
// The request left by a list, emptied by taking it.
SmsRequest takeSmsRequest();

struct Phones {
    QList<qint64> valid;  // keys of the rows whose phone has 11 characters
    int invalid = 0;      // rows with another length (a missing phone counts as neither)
};
// Reads dwid and tel of every row of `allRows` (a list's whole filtered set).
Phones phonesOf(CAdoConn& conn, const Sql& allRows, bool* ok);

// Empty when one row may get a message of its own, else the refusal: the
// phone must be 11 bytes, the contact at most 8 bytes (4 Chinese characters).
QString checkSingle(const QString& tel, const QString& contact);

// The account still has messages waiting in its SMS outbox.
bool outboxHasRows();

}  // namespace partnerhandoff
