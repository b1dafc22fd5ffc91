/*
 * Binds the shared SMS checks to the partner tables' column names, dwid and tel, and their
 * contact-length message.
 */
#include "masterdata/PartnerHandOff.h"

namespace partnerhandoff {

Phones phonesOf(CAdoConn& conn, const Sql& allRows, bool* ok)
{
    return sms::phonesOf(conn, allRows, QStringLiteral("dwid"), QStringLiteral("tel"), ok);
}

QString checkSingle(const QString& tel, const QString& contact)
{
    return sms::checkSingle(tel, contact, kLongContact);
}

}  // namespace partnerhandoff
