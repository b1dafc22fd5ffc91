#include "documents/LineEntry.h"
#include "data/Money.h"

namespace doc {

QString numberText(double v)
{
    QString t = QString::number(money::round6(v), 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

bool recomputeLine(LineCell edited, LineNumbers* n)
{
    LineNumbers v = *n;
    for (QString* s : {&v.quantity, &v.price, &v.amount})
        if (s->trimmed().isEmpty())
            *s = QStringLiteral("0");
    const double qty = money::parse(v.quantity), price = money::parse(v.price), amount = money::parse(v.amount);
    switch (edited) {
    case LineCell::Quantity:
    case LineCell::Price:
        v.amount = numberText(money::round2(qty * price));
        break;
    case LineCell::Amount:
        if (qAbs(qty) < 1e-12)
            return false;
        v.price = money::fmt(amount / qty);
        break;
    case LineCell::Other:
        break;
    }
    *n = v;
    return true;
}
}
