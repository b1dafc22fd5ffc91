/*
 * Holds one send request on its way from a list to the send dialog, and checks phones and names
 * before a message is made for them. Taking the request empties the slot, so old recipients do not
 * turn up at the next opening.
 */
#include "sms/SendRequest.h"

#include "controls/TextRules.h"
#include "sms/TextLength.h"

#include <QSqlRecord>
#include <utility>

namespace sms {

namespace {
SendRequest& pending()
{
    // There is one slot for the whole program: a second request set before the first is taken
    // replaces it.
    static SendRequest r;
    return r;
}
}

void setSendRequest(const SendRequest& r) { pending() = r; }

SendRequest takeSendRequest() { return std::exchange(pending(), SendRequest()); }
}

namespace sms {

Phones phonesOf(AdoConnBase& conn, const Sql& allRows, const QString& keyField, const QString& phoneField, bool* ok)
{
    Phones out;
    const bool read = conn.ForEach(allRows, [&](const QSqlRecord& r) {
        const QVariant phone = r.value(phoneField);
        if (phone.isNull())
            return true;
        if (phone.toString().size() == 11)
            out.valid.append(r.value(keyField).toLongLong());
        else
            ++out.invalid;
        return true;
    });
    if (ok)
        *ok = read;
    return out;
}

QString checkSingle(const QString& phone, const QString& name, const QString& longName)
{
    if (!elevenLong(phone))
        return kBadSinglePhone;
    // GBK uses two bytes for a Chinese character and one for an ASCII letter: four Chinese
    // characters make 8 and pass, five make 10 and are refused.
    if (textrules::toGbk(name).size() > 8)
        return longName;
    return {};
}
}
