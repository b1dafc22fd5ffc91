#pragma once
// How counts reach a stocktaking besides the pick list and the search: an
// entry of a product code, a comma and a count typed into the product entry.
// The code is compared exactly with shangpin.bianma; a code that several
// products bear gives the first of them (the lowest id) as a flagged line.
// The count passes textrules::IsNumeric and is kept in its normal form (007
// gives 7). Products, book quantities and prices are looked up a batch of
// codes at a time, so that a whole file of entries costs a few statements.
#include "documents/KindBehaviour.h"

#include <QStringList>

namespace doc {
class DocumentSession;
}

namespace doc::counting {

// The warehouse lines are counted in, as an entry needs it: the refusal
// when the field is empty or names no warehouse (focus: the warehouse),
// else its id in the form's header.
Refusal warehouseForLines(DocumentSession& s);

// Whether an entry is a code and a count: a comma after at least one character.
bool isCodeEntry(const QString& text);

// An entry split at its first comma, its count in normal form.
struct Entry {
    QString code, count;
};
// The refusal of a text that is not a code and a plain non-negative count.
Refusal parseEntry(const QString& text, Entry* e);

// The counted lines of the entries, in their order: each code's first
// product (flagged when others bear it too) with its book quantity in
// warehouse `ckid`, its price and the entry's count. Codes no product
// bears go to *unknown, each once. False when a lookup failed.
bool countedLines(DocumentSession& s, qint64 ckid, const QList<Entry>& entries, QList<Line>* lines, QStringList* unknown);
// The refusal that carries the connection's last error.
Refusal lookupFailed(DocumentSession& s);

// Puts the product of the entry's code on the first free row with the
// entry's count. The refusal (a count that is no plain number) changes
// nothing; a code no product bears adds nothing. The warehouse must have
// passed warehouseForLines.
Refusal addByCode(DocumentSession& s, const QString& entry);

// Keeps the lines whose count differs from their book quantity, in their
// order; empty rows go too, and one empty row stays when nothing is left.
void keepDifferences(DocumentSession& s);
}
