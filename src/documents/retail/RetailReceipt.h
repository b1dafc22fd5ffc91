#pragma once
// The till receipt of a stored counter document: its lines read back by
// number (the handler's employee number and the time the lines were stored
// for the header, each goods name with the options' suffixes), the money as
// the counter shows it. A sale adds the three card lines from its card
// movement when it was paid by card, and the member's lines when the
// options print them; a return prints the three lines of its refund onto a
// card (from its "退货" movement) and no member lines, and its goods name
// takes the category where the sale's takes the item number.
#include "data/AdoConn.h"
#include "documents/DocKind.h"
#include "printing/ReceiptPrinter.h"

namespace retail {

// What the counter shows of the document.
struct ShownMoney {
    QString store, payMethod, totalDiscount, received, tendered, change;
};

// The receipt layout (xiaopiao lei) and the columns of the kind's receipt.
QString receiptKind(const doc::DocKind& kind);
receipt::Columns receiptColumns(const doc::DocKind& kind);

// False (with *error) when the document has no stored lines or a read failed.
bool counterReceipt(CAdoConn& conn, const doc::DocKind& kind, const QString& number, const ShownMoney& shown,
                    receipt::Values* out, QString* error);
}
