#include "documents/kinds/SalesDocument.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

Refusal SalesDocument::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillCustomer, Field::Partner};
    if (h.store.isEmpty()) return {msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {msg::kFillSaleHandler, Field::Handler};
    if (h.warehouse.isEmpty()) return {msg::kFillOutWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

bool SalesDocument::postLine(Posting& p, const Line& l, int, QString*)
{
    // Out at the warehouse's average cost; the deal price only where no cost is known.
    stock::Movement m = p.movement(l, p.s.head().ckid);
    m.out = money::parse(l.shu);
    p.stock->record(p.noteStock(l, p.stock->issue(l.spid, m.ckid, m.out, m.price)), m);
    return true;
}
}
