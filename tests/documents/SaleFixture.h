#pragma once
// The store of the sale's posting and reversal tests, on the document
// fixture: product P with retail price 20 and wholesale price 15, 5 in the
// main warehouse at 4, bought last at 6 and sold 5 for 50 before; the sale's
// counter at 1; a cash and a card payment method.
#include "DocFixture.h"
#include "documents/DocumentSession.h"

namespace salefixture {
void seed();
const doc::DocKind& sale();
// The fixture product's key as text.
QString sp();
// A new sale of the fixture's customer from the main warehouse: P at the
// quantities given (deal price 15, its wholesale price).
void fill(doc::DocumentSession& s, const QStringList& quantities);
// Posts such a sale (the print question answered No); its number, or "" with the message.
QString post(const QStringList& quantities, QString* message = nullptr);
}
