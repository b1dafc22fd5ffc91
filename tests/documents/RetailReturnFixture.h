#pragma once
// The counter return's store, on the document fixture: product P (可乐) at
// retail price 20, 5 in 总仓 at an average cost of 10 (value 50), sold 10
// times for 200 in 总店; member V001 on a card type that prices at 85% and
// earns 0.1 point per unit of money, with 100 points and 500 spent; V002 on
// that type made void; the return's switches as a new account has them; no
// counter row for the kind; cash as the one payment method.
#include "DocFixture.h"

#include <QString>
#include <QStringList>

namespace retail {
class Counter;
}

namespace counterreturn {
void seed();
// The first row's figures of `columns` in `table`, as "a/b/c" with plain numbers.
QString figures(const QString& table, const QStringList& columns, const QString& where = QStringLiteral("1=1"));
// A switch of group 'lingshoutui' on or off.
void setOption(const QString& name, bool on);
// A new return into 总仓, as the menu opens it.
bool openReturn(retail::Counter& c);
// A new return with P × `quantity` for `member` (none when empty) and 付款金额 `tendered` (as the total when empty).
void fillReturn(retail::Counter& c, const QString& member, const QString& quantity, const QString& tendered = QString());
// A return posted at the counter (every question answered Yes); its number, empty when refused.
QString postReturn(const QString& member, const QString& quantity);
// A counter sale of three lines (P 20, 雪碧 6, P 20) into 总仓, posted at once
// with 50 handed over (change 4) and the note 三件; its number.
QString postThreeLineSale();
// 可乐 at 12.4 and 雪碧 at 3.33, 15.73 together, priced as they are (成交价抹零
// off), with `spriteStock` of 雪碧 in 总仓; 直接结存过账 on.
void priceCents(double spriteStock = 10);
// A sale of one 可乐 and one 雪碧 at those prices from 总仓, posted at once
// with 20 handed over (change 4.27); its number, empty when refused or when
// its total is not `total` (any total when empty: 雪碧 priced otherwise).
QString postCentsSale(const QString& total = QStringLiteral("15.73"));
// A sale of P × `quantity` (17 each at the member's price) to V001 with 100
// on the card, `card` of it paid by card (none when 0) and the rest in
// money, posted at once; its number.
QString postCardSale(double card, const QString& quantity = QStringLiteral("2"));

// A member's sale of drinks, V001's card type at 95%: 橙汁 4 × 5.7, 绿茶
// 6 × 3.325 and 矿泉水 10 × 2.85 = 71.25 (retail 6, 3.5 and 3; 50 of each
// in 总仓 at cost 1), `card` of it from the 100 on V001's card and the rest
// in money, posted at once.
struct Drinks {
    QString sale;
    qint64 juice = 0, tea = 0, water = 0;
};
Drinks postDrinksSale(double card);
// The drinks sale taken over and 橙汁 2 and 绿茶 3 of it given back (21.38);
// the return's number, empty when refused.
QString returnJuiceAndTea(const QString& sale);
}
