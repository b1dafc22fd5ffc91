// The counter's reversal member steps (after the sales family's branch, the
// partner and the performance): the member's spending and exactly the points
// the document changed, and for a sale its card payment given back to the
// card it came from, for a return its refund taken off that card again.
#include "data/Money.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailSale.h"
#include "members/CounterService.h"

namespace doc::reversal {

namespace {
// The member's spending and points as the document changed them, taken back.
bool undoMemberEffects(Context& c, bool sale, QString* error)
{
    if (!c.document || c.document->head().hyid == 0)
        return true;
    const Header& h = c.document->head();
    std::optional<qint64> points;
    if (h.extra.contains(retail::kPointsEarned))
        points = h.extra.value(retail::kPointsEarned).toLongLong();
    members::Credit credit;
    const double amount = money::amount(h.paid);
    return sale ? members::undoSaleCredit(c.conn, h.hyid, amount, points, &credit, error)
                : members::undoReturnDebit(c.conn, h.hyid, amount, points, &credit, error);
}
}

bool undoRetailSaleMember(Context& c, QString* error)
{
    return undoMemberEffects(c, true, error) && members::reverseCardPayments(c.conn, c.number, nullptr, error);
}

bool undoRetailReturnMember(Context& c, QString* error)
{
    return undoMemberEffects(c, false, error) && members::reverseCardRefunds(c.conn, c.number, nullptr, error);
}
}
