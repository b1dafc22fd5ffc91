/*
 * Turns a card type's typed rules into a stored ratio and applies discount and ratio to amounts;
 * nothing here touches the database.
 */
#include "members/MemberRules.h"
#include "data/Money.h"

namespace members {

namespace {
// The leading digits of the trimmed text; 0 or none count as 1.
qint64 wholeAtLeastOne(const QString& typed)
{
    const QString t = typed.trimmed();
    qint64 v = 0;
    for (const QChar c : t) {
        // Stops at the first other character, so "12.5" reads as 12, and once v passes
        // 100000000000, which keeps the multiplication below far from overflowing.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || v > 100000000000LL)
            break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v == 0 ? 1 : v;
}
}

double dealPrice(double percent, double retailPrice) { return money::round6(percent * retailPrice * 0.01); }

QString pointsRatioText(const QString& spendingUnit, const QString& points)
{
    const qint64 unit = wholeAtLeastOne(spendingUnit);
    const qint64 earned = wholeAtLeastOne(points);
    if (earned % unit == 0)
        return QString::number(earned / unit);
    return QString::asprintf("%2.2f", double(earned) / double(unit));
}

qint64 pointsEarned(double bili, double collected) { return money::roundWhole(bili * collected); }
}
