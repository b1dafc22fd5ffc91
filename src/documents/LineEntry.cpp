/*
 * Keeps the figures of one grid line in step after a cell is edited. recomputeLine() reads the
 * cell texts as numbers, derives what depends on the edited cell and writes it back as text.
 * discountOf() supplies the percentage when a price or amount was typed on a discounted line.
 */
#include "documents/LineEntry.h"
#include "data/Money.h"

#include <cmath>

namespace doc {

QString numberText(double v)
{
    // Six fixed decimals guarantee a point for the trimming to stop at: 100 becomes "100.000000",
    // then "100.", then "100", keeping its own zeros.
    QString t = QString::number(money::round6(v), 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

int discountOf(double deal, double retail)
{
    if (qAbs(retail) < 1e-12)
        return 0;
    // Binary noise first (17 / 20 × 100 is 85, not 84.999...), then toward zero.
    return int(std::trunc(money::round6(deal / retail * 100)));
}

namespace {
// "%d" of a typed discount: its whole part, as atoi reads it.
int wholePercent(const QString& text) { return int(std::trunc(money::parse(text))); }
}

bool recomputeLine(LineCell edited, LineNumbers* n)
{
    // Work on a copy, so that the refusal at quantity 0 leaves even blank cells untouched.
    LineNumbers v = *n;
    for (QString* s : {&v.quantity, &v.price, &v.amount})
        if (s->trimmed().isEmpty())
            *s = QStringLiteral("0");
    if (v.discounted && v.discount.trimmed().isEmpty())
        v.discount = QStringLiteral("0");
    // Each figure as its column keeps it: a quantity below a ten-thousandth is 0.
    const double qty = money::quantity(v.quantity), amount = money::amount(v.amount);
    double price = money::price(v.price);
    switch (edited) {
    case LineCell::Quantity:
    case LineCell::Price:
        v.amount = numberText(money::round2(qty * price));
        if (v.discounted && edited == LineCell::Quantity)
            v.price = numberText(price);
        if (v.discounted && edited == LineCell::Price)
            v.discount = QString::number(discountOf(price, v.retail));
        break;
    case LineCell::Amount:
        if (qAbs(qty) < 1e-12)
            return false;
        price = amount / qty;
        // Only the shown price is rounded; the discount uses the full quotient, and the typed
        // amount stays.
        v.price = money::fmt(price);
        if (v.discounted)
            v.discount = QString::number(discountOf(price, v.retail));
        break;
    case LineCell::Discount: {
        if (!v.discounted)
            break;
        const int percent = wholePercent(v.discount);
        price = percent * v.retail * 0.01;
        v.discount = QString::number(percent);
        // Retail 19.5 at 85 percent is 16.575: the price shows 17, and 3 pieces give 49.725, shown
        // as 50, not 17 × 3 = 51.
        if (v.roundDeal) {
            v.price = QString::number(money::roundWhole(price));
            v.amount = QString::number(money::roundWhole(price * qty));
        } else {
            v.price = numberText(price);
            v.amount = numberText(money::round2(price * qty));
        }
        break;
    }
    case LineCell::Other:
        break;
    }
    *n = v;
    return true;
}
}
