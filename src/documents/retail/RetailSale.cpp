#include "documents/retail/RetailSale.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/retail/MemberPrice.h"
#include "documents/retail/RetailTexts.h"

namespace retail {

using doc::Field;

doc::Refusal RetailSale::checkRequired(const doc::DocumentSession& s) const
{
    const doc::Header& h = s.head();
    if (h.store.isEmpty()) return {doc::msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {doc::msg::kFillSaleHandler, Field::Handler};
    if (h.warehouse.isEmpty()) return {doc::msg::kFillOutWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {doc::msg::kFillNumber, Field::Number};
    if (h.payMethod.trimmed().isEmpty()) return {doc::msg::kFillPayMethod, Field::PayMethod};
    return {};
}

std::optional<RetailSale::StartPrice> RetailSale::startPrice(doc::DocumentSession& s, qint64 spid)
{
    LinePrice l;
    if (!priceFor(s.conn(), spid, s.head().member, &l))
        return std::nullopt;
    const double price = s.option(msg::kRoundDealPrice) ? double(money::roundWhole(l.price)) : l.price;
    return StartPrice{price, l.discount};
}

QString RetailSale::editRefusal(const doc::DocumentSession& s, const QString& field)
{
    if ((field == QLatin1String("jia") || field == QLatin1String("jine")) && !s.option(msg::kEditDealPrice))
        return msg::kDealPriceFixed;
    if (field == QLatin1String("zhekou") && !s.option(msg::kEditDiscount))
        return msg::kDiscountFixed;
    return {};
}

std::optional<bool> RetailSale::editCell(doc::DocumentSession& s, doc::Line&, const QString& field, const QString&)
{
    if (const QString refusal = editRefusal(s, field); !refusal.isEmpty()) {
        prompt::info(refusal);
        return false;
    }
    return std::nullopt;
}

bool RetailSale::postLine(doc::Posting& p, const doc::Line& l, int, QString*)
{
    issue(p, l, p.s.head().ckid);
    return true;
}
}
