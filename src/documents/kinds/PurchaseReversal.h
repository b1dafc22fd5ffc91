#pragma once
// Reversal branches of the purchase kinds (lines in djjintui).
#include "documents/Reversal.h"

namespace doc::reversal {
// Purchase receipt: lines '红', the goods and their value out of stock again.
// The supplier's balances are taken back by the frame.
bool reversePurchaseReceipt(Context& c, QString* error);
}
