#pragma once
// Amounts, prices and quantities. Stored amounts are rounded to the cent
// (half away from zero) before they are written, so sums stay exact.
#include <QString>
#include <QVariant>

namespace money {
double roundTo(double v, int decimals);         // half away from zero
inline double round2(double v) { return roundTo(v, 2); }  // amounts
inline double round6(double v) { return roundTo(v, 6); }  // unit prices, average cost
qint64 roundWhole(double v);                    // what "%0.0f" printed, half away from zero
bool sameCents(double a, double b);
// "%2.2f" when the value has a fractional part, else a whole number.
QString fmt(double v);
// Reads an amount typed or read back as text ("12.50", "", " 3 ") as a double; *ok false when not numeric.
double parse(const QString& text, bool* ok = nullptr);
}
