/*
 * Settles the starting price of a counter line by looking up the member first and then taking the
 * first of three price sources that applies.
 */
#include "documents/retail/MemberPrice.h"
#include "documents/LineEntry.h"
#include "members/CounterService.h"
#include "members/MemberRules.h"

#include <cmath>

namespace retail {

members::CardMatch findMember(CAdoConn& conn, const QString& text, bool anyText)
{
    // An empty text goes this way even when the caller wants a lookup by card number alone.
    if (anyText || text.isEmpty())
        return members::findForSale(conn, text);
    members::CardMatch m;
    m.card = members::cardByNumber(conn, text);
    m.matches = m.card ? 1 : 0;
    return m;
}

LinePrice priceFor(CAdoConn& conn, const CRecordset& p, const QString& memberText, bool anyText)
{
    LinePrice l;
    l.retail = p.toDouble("linshou");
    const members::CardMatch m = findMember(conn, memberText, anyText);
    if (m.card && m.card->discount) {
        // The card type's percent, read as a whole number.
        l.discount = int(std::trunc(m.card->percent));
        // Priced from the percent already cut to a whole number, so 88.8 is charged as 88, the
        // same figure the line carries.
        l.price = members::dealPrice(l.discount, l.retail);
    } else if (const double memberPrice = p.toDouble("huiyuanjia");
               m.card && memberPrice > 0 && memberPrice < l.retail) {
        l.price = memberPrice;
        l.discount = doc::discountOf(memberPrice, l.retail);
    } else {
        l.discount = int(std::trunc(p.toDouble("zhekou")));
        l.price = p.toDouble("chengjiao");
    }
    return l;
}
}
