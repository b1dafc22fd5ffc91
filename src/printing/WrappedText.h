#pragma once
// A text wrapped in a box as a multi-line edit wraps it, for every printout
// (receipts, report cells): at word boundaries (between any two Chinese
// characters), a word longer than the line wherever it must, and at each
// line break of the text. The lines are counted on the layout they are drawn
// with, so that a box sized from the count holds them.
#include <QRectF>
#include <QString>

class QFont;
class QPaintDevice;
class QPainter;

namespace wrappedtext {

// Draws `text` in `font` wrapped to the width of `box` from its top; each
// line centred when `centred`; only the lines that fit in the box whole when
// `wholeLines`. Without a painter it only counts. Returns the number of
// lines the text takes.
int draw(QPainter* p, const QFont& font, const QPaintDevice* device, const QRectF& box, const QString& text,
         bool centred = false, bool wholeLines = false);
// The lines `text` takes within `width`.
int lines(const QFont& font, const QPaintDevice* device, double width, const QString& text);
}
