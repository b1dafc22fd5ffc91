#include "masterdata/PartnerHandOff.h"

#include "app/MirlApp.h"
#include "controls/TextRules.h"

#include <QSqlRecord>

namespace partnerhandoff {

namespace {
SmsRequest& pending()
{
    static SmsRequest r;
    return r;
}
}  // namespace

void setSmsRequest(const SmsRequest& r) { pending() = r; }

SmsRequest takeSmsRequest() { return std::exchange(pending(), SmsRequest()); }

Phones phonesOf(CAdoConn& conn, const Sql& allRows, bool* ok)
{
    Phones out;
    const bool read = conn.ForEach(allRows, [&](const QSqlRecord& r) {
        const QVariant tel = r.value(QStringLiteral("tel"));
        if (tel.isNull())
            return true;
        if (tel.toString().size() == 11)
            out.valid.append(r.value(QStringLiteral("dwid")).toLongLong());
        else
            ++out.invalid;
        return true;
    });
    if (ok)
        *ok = read;
    return out;
}

QString checkSingle(const QString& tel, const QString& contact)
{
    if (tel.isEmpty() || textrules::toGbk(tel).size() != 11)
        return kBadSinglePhone;
    if (textrules::toGbk(contact).size() > 8)
        return kLongContact;
    return {};
}

bool outboxHasRows()
{
    CAdoConnDuanxin sms;
    return sms.Scalar(Sql("SELECT fslbid FROM duanxin.fslb WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()))
        .isValid();
}

}  // namespace partnerhandoff
