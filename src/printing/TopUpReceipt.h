#pragma once
// The receipt of a member top-up: the store's name and "充值收据" centred
// and wrapped at the top, ten lines (serial, cashier, card, holder, time,
// a rule, the four amounts) on rows 3 to 12 of the receipt font's line
// height h (y = row·h + 2), and the account's receipt footer wrapped in the
// box from row 17 to row 38, as many of its lines as fit there whole.
#include "printing/ReceiptPrinter.h"

namespace topupreceipt {

struct Values {
    QString store;
    QString serial, cashier, card, holder, time;
    QString before, credited, after, cash;
    QString footer;
};

// The rows of the receipt for the line height h.
QList<receipt::Row> rows(const Values& v, int h);
bool paint(QPagedPaintDevice* device, const Values& v, QString* error = nullptr);
bool printPdf(const QString& path, const Values& v, QString* error = nullptr);
}
