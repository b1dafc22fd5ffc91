#pragma once
// The receipt of a member top-up: the store's name and "充值收据" centred
// and wrapped at the top, ten lines (serial, cashier, card, holder, time,
// a rule, the four amounts) on rows 3 to 12 of the receipt font's line
// height h (y = row·h + 2), and the account's receipt footer wrapped in the
// box from row 17 to row 38, as many of its lines as fit there whole; a
// title of more than three lines moves them all down.
#include "printing/ReceiptPrinter.h"

namespace topupreceipt {

struct Values {
    QString store;
    QString serial, cashier, card, holder, time;
    QString before, credited, after, cash;
    QString footer;
};

// The rows of the receipt for the line height h, below a title of
// `titleLines` lines (three are its own; each further one moves the rest
// down a row).
QList<receipt::Row> rows(const Values& v, int h, int titleLines = 1);
bool paint(QPagedPaintDevice* device, const Values& v, QString* error = nullptr);
bool printPdf(const QString& path, const Values& v, QString* error = nullptr);
}
