#pragma once
// The store of the sales exchange's tests, on the document fixture: the
// customer 客户甲 and the store 总店; 可乐 (P1) holds 10 at 5 and 雪碧 (P2) 3
// at 8, both in the main warehouse 总仓; 可乐 was sold 4 for 40 in all and
// in the store, once to 客户甲; 雪碧 was last bought at 8; no year rows; the
// handler 张三 has sold 50 for 500; the account has no payment method.
#include "DocFixture.h"
#include "documents/DocumentSession.h"

namespace exchangefixture {
void seed();
const doc::DocKind& exchange();
// The keys of P1 and P2 as text.
QString p1();
QString p2();
// A new exchange of 客户甲 in 总仓 as the screen starts it: P1 taken back
// at each quantity of `back` for 6, P2 given out at each quantity of `out`
// for 20; the agreed difference typed as `agreed` (empty: it follows).
void fill(doc::DocumentSession& s, const QStringList& back, const QStringList& out, const QString& agreed = QString());
}
