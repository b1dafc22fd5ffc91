#pragma once
// A sales return started from the posted sale the customer brings back.
#include "documents/DocumentSession.h"

namespace doc {

// Fills the return `s` from the posted sale `number`: the sale's customer,
// handler, warehouse, entry date, clerk, store, note, payment method and
// received amount, and one line per sale line with its quantity, discount,
// deal price, amount and note (the retail price is today's); the sale's
// lines replace the form's, and the sale's number becomes the one the
// return takes back (Header::extra kTakenFrom). The return keeps its own
// number, open mode and loaded number, so that a draft posted after a
// take-over still removes its own draft rows. False, with "该单据不存在!" shown and the form unchanged,
// when no posted sale of the account has that number.
bool takeOverSale(DocumentSession& s, const QString& number);
// What a return takes over from the sale's header: the handler, warehouse,
// entry date, clerk and store (names and ids) and the payment method (unless
// the sale has none).
void takeSaleHead(const Header& from, Header& to);
// Inside a return's posting, first of its row locks: the sale it takes back
// (Header::extra kTakenFrom) still posted, its journal row held against a
// reversal until the commit, as the reversal holds it against the return.
// False, with takenFromReversed() in *error, when it was reversed meanwhile;
// true for a return of no sale. `alone`: held against the sale's other
// returns too (PostgreSQL; the embedded store has one writer at a time),
// so that each sees what the one before it took.
bool holdTakenFrom(Posting& p, QString* error, bool alone = false);
}
