#pragma once
// The writers of the lock order's pair table and what they must leave: each
// writer posts (or settles, voids, reverses, tops up, redeems) one document
// of its kind on the connection it is given, as one till does; the books
// then add up from the documents' own rows, so that an update lost under
// the locks shows.
//
// The store: the counter's (RetailFixture, sales posted directly) with 可乐
// and 雪碧 holding 1000 at 12 in 总仓 and 1000 at 12 in 分仓, 雪碧 priced as
// 可乐 at the counter, member M001 with 100000 in stored value and 100000
// points, a payable and a repayment account.
#include "DocFixture.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lockpairs {

// Posts the i-th document of a writer on `connection`; false when it did not post.
using Writer = std::function<bool(const QString& connection, int i)>;

void seed();
// The writer of that name; a null function for an unknown one.
Writer writer(const QString& name);
// Counter sales kept unsettled for the settlement and void writers, made
// before the run (in the main thread): `count` of them, to member M001.
bool keepSales(int count);

// Every shared row against the documents that changed it, empty when all
// add up, else the first that does not: the stock of each product and
// warehouse against its movements, the sales statistics against their
// detail rows, each partner's balances against the journal, the handler's
// performance against the journal, the member's points and stored value
// against the sales, exchanges, top-ups and card payments.
QString booksFault();
}
