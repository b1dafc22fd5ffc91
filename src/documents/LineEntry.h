#pragma once
// The arithmetic of a document line as it is typed into the grid: the cell
// that was edited decides what is recomputed. Empty cells count as 0 and
// read "0" afterwards. Each figure counts as its column keeps it: quantities
// to four decimals, prices to six, amounts to the cent. One function serves
// every kind: plain lines (quantity, price, amount) and the sales family's
// lines priced from the retail price with a discount.
#include "data/Money.h"

#include <QString>

namespace doc {

enum class LineCell { Quantity, Price, Amount, Discount, Other };

struct LineNumbers {
    QString quantity, price, amount;
    // Lines with a discount (the sales family): the discount in whole
    // percent of the retail price, the retail price itself, and whether a
    // discount gives whole units (成交价抹零).
    QString discount{};
    double retail = 0;
    bool discounted = false;
    bool roundDeal = false;
};

// Plain lines: quantity or price edited: amount = quantity × price, without
// fixed decimals (2 × 12.5 gives "25"). Amount edited: price = amount /
// quantity, whole or with two decimals (10 / 3 gives "3.33", 9 / 3 gives "3").
//
// Lines with a discount besides:
//   quantity edited: the price is rewritten as a plain number (12.50 reads 12.5);
//   discount edited: price = discount × retail / 100, amount = price × quantity;
//     with roundDeal both show as whole units, the amount being the unrounded
//     price × quantity, rounded (half away from zero);
//   price or amount edited: the discount follows, truncated to a whole percent
//     (0 when the retail price is 0).
// With a quantity of 0 an amount gives no price: false, and the numbers stay
// as they were.
bool recomputeLine(LineCell edited, LineNumbers* n);

// The whole percent a deal price is of the retail price, truncated toward
// zero; 0 when the retail price is 0.
int discountOf(double deal, double retail);

// A number as the grid shows it: up to six decimals, no trailing zeros.
QString numberText(double v);
// A stored amount as a loaded document shows it: to the cent, in plain
// number text ("1.5", not "1.50").
inline QString storedAmount(double v) { return numberText(money::round2(v)); }
}
