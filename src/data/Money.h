#pragma once
// Amounts, prices and quantities. Stored amounts are rounded to the cent
// (half away from zero) before they are written, so sums stay exact.
#include <QString>
#include <QVariant>

namespace money {
// Decimals the numeric columns keep (the DDL's scales): every figure is
// rounded to its column's decimals before it is checked, summed or written,
// so that both engines store and compute the same values.
inline constexpr int kQuantityDecimals = 4;
inline constexpr int kPriceDecimals = 6;
inline constexpr int kAmountDecimals = 2;
// The largest magnitude a typed or imported number may have: a price keeps
// twelve whole digits on the server.
inline constexpr double kLargest = 1e12;

double roundTo(double v, int decimals);         // half away from zero
inline double round2(double v) { return roundTo(v, 2); }  // amounts
inline double round4(double v) { return roundTo(v, kQuantityDecimals); }  // quantities
inline double round6(double v) { return roundTo(v, 6); }  // unit prices, average cost
qint64 roundWhole(double v);                    // what "%0.0f" printed, half away from zero
bool sameCents(double a, double b);
// "column=ROUND(column+operand, decimals)" (op "+" or "-") for a figure kept by
// relative updates: SQLite keeps it as a binary double, where remainders
// would gather (0.1 + 0.2 is not 0.3), so the sum is rounded where it is stored.
QString inPlace(const QString& column, const QString& op, const QString& operand, int decimals = kAmountDecimals);
// "%2.2f" when the value has a fractional part, else a whole number.
QString fmt(double v);
// Reads a number typed, imported or read back as text ("12.50", " 3 ",
// full-width "１２") as a double. *ok is false, and the result 0, for an
// empty text, a text that is no decimal number, and for "nan", "inf" or a
// magnitude beyond kLargest: no such value reaches a check or a column.
double parse(const QString& text, bool* ok = nullptr);
// Whether parse() reads the text as a number.
bool isNumber(const QString& text);
// The same as parse() for a figure of a line, rounded as its column keeps it.
inline double quantity(const QString& text, bool* ok = nullptr) { return round4(parse(text, ok)); }
inline double price(const QString& text, bool* ok = nullptr) { return round6(parse(text, ok)); }
inline double amount(const QString& text, bool* ok = nullptr) { return round2(parse(text, ok)); }
// Our refusal of a figure that is no number, named by its field ("进货数量").
inline QString notANumber(const QString& field) { return QStringLiteral("错误:") + field + QStringLiteral("不是有效的数字!"); }
}
