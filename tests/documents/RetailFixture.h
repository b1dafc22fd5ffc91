#pragma once
// The counter's store, on the document fixture: product P (可乐) with retail
// price 20, member price 18, its own discount 85 and deal price 17, 10 in
// the main warehouse at 12; a points card type (no discount, points at 0.1)
// with member M (张三, card M001, stored value 180); a discount card type at
// 95% with member D (card 8001); a void member (card 8009); the counter's
// switches as a new account has them; a cash and a card payment method.
#include "DocFixture.h"

#include <QString>

namespace retail {
class Counter;
}

namespace retailfixture {
struct Ids {
    qint64 product = 0, pointsType = 0, discountType = 0, memberM = 0, memberD = 0, voidMember = 0;
};
void seed();
Ids ids();

// A switch of the counter's group 'lingshou' (or another group) on or off.
void setOption(const QString& name, bool on, const QString& group = QStringLiteral("lingshou"));
// The store seeded for counter sales: seed(), 直接结存过账 as `directPost`,
// and the deal price and amount editable.
void seedCounter(bool directPost);
// A new counter sale from the main warehouse.
bool openSale(retail::Counter& c);
// A sale posted at the counter: P × `quantity` (its amount typed when given)
// for `member`, paid in cash or, with `card`, from the member's card; its
// number, empty when it was refused.
QString sell(const QString& member, const QString& quantity, const QString& amount = QString(), double card = 0);
// A product's prices.
void setPrices(qint64 spid, double linshou, double huiyuanjia, double zhekou, double chengjiao);
}
