#pragma once
// The store of the sales return's tests, on the document fixture: customer
// 客户甲 owes 1000 of which 800 received; product P (retail 10, wholesale 8)
// holds 5 at 4 in the main warehouse 总仓 and nothing in 分仓; the sales
// records of P: 10 for 100 in all and in the store 总店, and a detail row of
// 客户甲; the handler 张三 has sold 50 for 500; a cash and a card payment
// method.
#include "DocFixture.h"
#include "documents/DocumentSession.h"

namespace returnfixture {
void seed();
const doc::DocKind& salesReturn();
// A new return of 客户甲 into 分仓 as the screen starts it: P at the
// quantities given, each at the deal price 8.5, the refund paid typed as
// `paid` (empty: it follows the refund due).
void fill(doc::DocumentSession& s, const QStringList& quantities, const QString& paid = QString());
}
