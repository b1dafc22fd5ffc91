#pragma once
// What a list hands to the send dialog: the recipients' keys (members or
// partners and customers) or the one row's phone and name, never a
// statement. The dialog takes the request when it opens; the menu command
// leaves none, which is the mode of a number typed in.
#include "data/AdoConn.h"

#include <QList>
#include <QString>

namespace sms {

inline const QString kModeTyped;                               // one number typed in the dialog
inline const QString kModeMembers = QStringLiteral("hy");      // members of a list (hy.hyid)
inline const QString kModePartners = QStringLiteral("danwei"); // partners or customers of a list (danwei.dwid)
inline const QString kModeSingle = QStringLiteral("single");   // one row of a list

// The group callers' own checks, shared by the member, partner and customer lists.
inline const QString kNobody = QStringLiteral("没有发送的对象");
inline const QString kAskBadPhones =
    QStringLiteral("有一个或多个会员电话号码不合规范,按是系统自动筛选,按否返回修改!");
inline const QString kOutboxFull = QStringLiteral("您的发件箱里有未发送的短信!");
inline const QString kBadSinglePhone = QStringLiteral("无法发送短信,电话号码为空或不是11位号码!");

struct SendRequest {
    QString lei;           // one of the modes above
    QList<qint64> ids;     // group modes: the recipients, in list order
    QString haoma, ming;   // "single": the phone and the name put for {客户}
    QString haomaList;     // "single": name + ":" + phone, shown in the number field
};

void setSendRequest(const SendRequest& r);
// The request left by a list, emptied by taking it.
SendRequest takeSendRequest();

// The rows of a list's whole filtered set (`allRows`) sorted by their phone:
// the keys of those whose phone has 11 characters, and how many have
// another length (a missing phone counts as neither).
struct Phones {
    QList<qint64> valid;
    int invalid = 0;
};
Phones phonesOf(AdoConnBase& conn, const Sql& allRows, const QString& keyField, const QString& phoneField, bool* ok);

// Empty when one row may get a message of its own, else the refusal: the
// phone must be 11 long, the name at most 8 bytes (4 Chinese characters),
// else `longName`.
QString checkSingle(const QString& phone, const QString& name, const QString& longName);
}
