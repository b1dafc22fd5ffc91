#include "masterdata/PartnerHandOff.h"

#include "controls/TextRules.h"
#include "sms/TextLength.h"

#include <QSqlRecord>

namespace partnerhandoff {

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
    if (!sms::elevenLong(tel))
        return kBadSinglePhone;
    if (textrules::toGbk(contact).size() > 8)
        return kLongContact;
    return {};
}

}  // namespace partnerhandoff
