#include "data/Money.h"

#include <cmath>

namespace money {
double roundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge absorbs binary noise such as 2.675 stored as 2.67499999.
    const double scaled = std::fabs(v) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon());
    const double r = std::floor(scaled + 0.5) / scale;
    return v < 0 ? -r : r;
}

qint64 roundWhole(double v) { return qint64(roundTo(v, 0)); }

QString inPlace(const QString& column, const QString& op, const QString& operand, int decimals)
{
    return QStringLiteral("%1=ROUND(%1%2%3, %4)").arg(column, op, operand).arg(decimals);
}

bool sameCents(double a, double b) { return qAbs(roundTo(a, 2) - roundTo(b, 2)) < 0.001; }

QString fmt(double v)
{
    const double r = round2(v);
    if (std::fabs(r - std::trunc(r)) < 0.0005)
        return QString::number(qint64(std::llround(r)));
    return QString::number(r, 'f', 2);
}

double parse(const QString& text, bool* ok)
{
    // Full-width digits, signs and points read as their ASCII forms.
    bool good = false;
    double v = text.normalized(QString::NormalizationForm_KC).trimmed().toDouble(&good);
    good = good && std::isfinite(v) && std::fabs(v) <= kLargest;
    if (!good)
        v = 0.0;
    if (ok) *ok = good;
    return v;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    parse(text, &ok);
    return ok;
}
}
