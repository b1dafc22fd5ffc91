#pragma once
// The till receipt of a stored counter sale: its lines read back by number
// (the handler's employee number and the time the lines were stored for the
// header, each goods name with the options' suffixes), the money as the
// counter shows it, the three card lines from the sale's card movement when
// it was paid by card, and the member's lines when the options print them.
#include "data/AdoConn.h"
#include "printing/ReceiptData.h"

namespace retail {

// What the counter shows of the sale.
struct ShownMoney {
    QString store, payMethod, totalDiscount, received, tendered, change;
};

// False (with *error) when the sale has no stored lines or a read failed.
bool saleReceipt(CAdoConn& conn, const QString& number, const ShownMoney& shown, receipt::Values* out, QString* error);
}
