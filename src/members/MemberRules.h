#pragma once
// The discount and points rules of a card type, as plain arithmetic.
#include <QString>
#include <QtGlobal>

namespace members {

// The member's price: `percent` of the retail price (95 on 20.00 gives 19.00).
double dealPrice(double percent, double retailPrice);

// Points per unit of money from the card type's "每消费" (spending unit) and
// "积" (points) as typed: each read as a whole number, 0 or empty counting as
// 1. The text is what `hyjifen.bili` stores: a whole ratio plain ("2"), any
// other with two decimals ("0.10", "0.33").
QString pointsRatioText(const QString& spendingUnit, const QString& points);

// Points a collected amount earns at `bili`, the nearest whole number with
// halves away from zero (0.50 on 5.00 gives 3).
qint64 pointsEarned(double bili, double collected);
}
