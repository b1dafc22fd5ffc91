// The counter sale's reversal branch: the sales family's (lines '红', goods
// back at the current average cost, statistics taken back), then the
// member's spending and exactly the points the sale gave, and a card
// payment given back to the card it came from.
#include "data/Money.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailSale.h"
#include "members/CounterService.h"

namespace doc::reversal {

bool reverseRetailSale(Context& c, QString* error)
{
    if (!reverseSalesFamily(c, error))
        return false;
    if (!c.document)
        return true;
    const Header& h = c.document->head();
    if (h.hyid != 0) {
        std::optional<qint64> points;
        if (h.extra.contains(retail::kPointsEarned))
            points = h.extra.value(retail::kPointsEarned).toLongLong();
        members::Credit credit;
        if (!members::undoSaleCredit(c.conn, h.hyid, money::amount(h.paid), points, &credit, error))
            return false;
    }
    return members::reverseCardPayments(c.conn, c.number, nullptr, error);
}
}
