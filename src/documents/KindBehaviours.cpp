#include "documents/KindBehaviours.h"
#include "documents/kinds/PurchaseReceipt.h"

namespace doc {
std::unique_ptr<KindBehaviour> behaviourFor(const QString& kindName)
{
    if (kindName == purchaseReceipt().name)
        return std::make_unique<PurchaseReceipt>();
    return nullptr;
}
}
