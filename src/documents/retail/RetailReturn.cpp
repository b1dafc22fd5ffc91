#include "documents/retail/RetailReturn.h"
#include "data/Money.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"

namespace retail {

namespace {
CounterRules returnRules()
{
    CounterRules r{msg::kFillInWarehouse, &msg::returnQuantityZero, msg::kPaidShort, msg::kEditReturnPrice,
                   QStringLiteral("sfjine"), QStringLiteral("fkjine")};
    r.goodsOut = false;
    r.memberByAnyText = false;
    r.keepsAndCards = false;
    r.roundsNewLine = false;
    r.amountAboveTotal = msg::kPaidAboveTotal;
    return r;
}
}

RetailReturn::RetailReturn() : RetailSale(returnRules()) {}

bool RetailReturn::askAboutLine(doc::DocumentSession& s, const doc::Line& l, int list, int row)
{
    // A line given away (deal price 0) is not compared with the sales.
    if (money::quantity(l.shu) == 0 || money::price(l.jia) == 0)
        return true;
    return askSalesHistory(s, l, list, row, {doc::msg::returnNeverSold, doc::msg::returnNotSoldInStore, doc::msg::returnAboveStoreSales, {}});
}
}
