#pragma once
// The partner and customer lists' part of sending SMS: their checks before
// they hand the chosen partners' keys (or the one row's phone and contact)
// to the send dialog as an sms::SendRequest. The trade detail gets the
// partner's key through theApp.m_strOpenBianhao.
#include "data/AdoConn.h"
#include "sms/SendRequest.h"

#include <QList>
#include <QString>

namespace partnerhandoff {

using sms::kAskBadPhones;
using sms::kBadSinglePhone;
using sms::kNobody;
using sms::kOutboxFull;
inline const QString kAskGroup = QStringLiteral("是否要给该列表显示的所有单位(客户)群发短信?");
inline const QString kLongContact = QStringLiteral("联系人字数不能超过4个!");

using sms::Phones;
// Reads dwid and tel of every row of `allRows` (a list's whole filtered set).
Phones phonesOf(CAdoConn& conn, const Sql& allRows, bool* ok);

// Empty when one row may get a message of its own, else the refusal: the
// phone must be 11 bytes, the contact at most 8 bytes (4 Chinese characters).
QString checkSingle(const QString& tel, const QString& contact);

}  // namespace partnerhandoff
