#pragma once
// The arithmetic of a document line as it is typed into the grid: the cell
// that was edited decides what is recomputed. Empty cells count as 0 and
// read "0" afterwards. Amounts are kept to the cent.
#include <QString>

namespace doc {

enum class LineCell { Quantity, Price, Amount, Other };

struct LineNumbers {
    QString quantity, price, amount;
};

// Quantity or price edited: amount = quantity × price, without fixed decimals
// (2 × 12.5 gives "25"). Amount edited: price = amount / quantity, whole or
// with two decimals (10 / 3 gives "3.33", 9 / 3 gives "3"); with a quantity of
// 0 nothing is divided: false, and the numbers stay as they were.
bool recomputeLine(LineCell edited, LineNumbers* n);

// A number as the grid shows it: up to six decimals, no trailing zeros.
QString numberText(double v);
}
