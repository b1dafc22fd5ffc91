/*
 * Undoes a purchase receipt's stock movements only after its lines are flagged.
 */
#include "documents/kinds/PurchaseReversal.h"

namespace doc::reversal {

bool reversePurchaseReceipt(Context& c, QString* error)
{
    return flagLines(c, error) && undoMovements(c, error);
}
}
