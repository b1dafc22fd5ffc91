#pragma once
// The one receipt printer of the window program: straight to the default
// printer, without a dialog. The sale receipt, the return receipt, the
// top-up receipt and the settings dialog's test print all go through here.
#include "printing/ReceiptPrinter.h"
#include "printing/TopUpReceipt.h"

namespace receiptoutput {
// Ours: there is no default printer to print on.
inline const QString kNoPrinter = QStringLiteral("未找到默认打印机,小票没有打印!");

// Prints on the default printer; without one shows kNoPrinter and prints
// nothing. False when nothing was printed (the reason was shown).
bool print(const receipt::Layout& l, const receipt::Values& v, const receipt::Columns& c);
// The receipt of a member top-up, alike.
bool printTopUp(const topupreceipt::Values& v);

// Tests: receipts go into this PDF file instead of a printer (empty: the printer again).
void redirectToPdf(const QString& path);
}
