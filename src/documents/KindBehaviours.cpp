#include "documents/KindBehaviours.h"
#include "documents/kinds/LossOverflow.h"
#include "documents/kinds/Order.h"
#include "documents/kinds/PartnerPayment.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/kinds/SalesExchange.h"
#include "documents/kinds/SalesReturn.h"
#include "documents/kinds/StockTransfer.h"
#include "documents/retail/RetailReturn.h"
#include "documents/kinds/Stocktaking.h"

namespace doc {
std::unique_ptr<KindBehaviour> behaviourFor(const QString& kindName)
{
    // Receipts and returns are one behaviour; the kind gives the direction.
    if (kindName == purchaseReceipt().name || kindName == purchaseReturn().name)
        return std::make_unique<PurchaseReceipt>();
    if (kindName == QStringLiteral("销售单"))
        return std::make_unique<SalesDocument>();
    if (kindName == QStringLiteral("销售退货单"))
        return std::make_unique<SalesReturn>();
    if (kindName == QStringLiteral("销售换货单"))
        return std::make_unique<SalesExchange>();
    if (kindName == stockTransfer().name)
        return std::make_unique<StockTransfer>();
    // The loss and overflow reports are one behaviour; the kind gives the direction.
    if (kindName == lossReport().name || kindName == overflowReport().name)
        return std::make_unique<LossOverflow>();
    if (kindName == QStringLiteral("零售单"))
        return std::make_unique<retail::RetailSale>();
    if (kindName == QStringLiteral("零售退货单"))
        return std::make_unique<retail::RetailReturn>();
    if (kindName == stocktaking().name)
        return std::make_unique<Stocktaking>();
    if (kindName == purchaseOrder().name || kindName == salesOrder().name)
        return std::make_unique<Order>();
    // Payments and receipts are one behaviour; the kind gives the accounts.
    if (kindName == partnerPayment().name || kindName == partnerReceipt().name)
        return std::make_unique<PartnerPayment>();
    return nullptr;
}
}
