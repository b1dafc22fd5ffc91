#pragma once
// Prints a till receipt on any paged paint device (the receipt printer, a
// PDF): the row model says where each text of the receipt goes, in device
// pixels, on which page; the painting draws those rows.
//
// The frame of every receipt: the line height H and the character width W
// come from the device's default font, taken before the receipt's fonts;
// row r stands at y0 + r·H, y0 being 155 when the logo switch is on and 2
// otherwise. The store name and title, in the title font, are centred and
// wrapped in the box from x 2 to 400 (top 200 with the logo, 0 without);
// a title taller than the rows left to it moves every row down by whole rows
// until the header stands below it;
// everything else is in the body font: rows 3 to 6 the header lines, 7 the
// rule of 36 dashes, 8 the column captions, the goods from row 9 (a name
// longer than the column, or wider than the room left of the quantities,
// wraps in its box there, its quantity and amount on its first row, and
// moves the rows after it down below its last line),
// two empty rows (one on the return receipt and the settings' sample), the rule, the discount, the three cash lines (or the three
// card lines of a sale paid by card), the three lines of a return's refund onto a card (in place of the cash
// lines when the card took all of it), the member lines, and the note, wrapped, last. A receipt
// longer than a page goes on on the next page.
#include "printing/ReceiptData.h"

#include <QList>
#include <QRect>
#include <functional>

class QFont;
class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace receipt {

// Where the quantity and amount columns stand (in character widths W, their
// captions' and their values'), and how many GBK bytes a goods name may
// have before it wraps.
struct Columns {
    int quantityCaption = 13, quantity = 14, amount = 18;
    int nameBytes = 12;
    // The amount caption's column where it is not the values' (-1), and the
    // empty rows between the goods and the rule.
    int amountCaption = -1;
    int gap = 2;
};
inline constexpr Columns kSaleColumns{13, 14, 18, 12};
// The return receipt: the figures stand left of their captions, one empty row.
inline constexpr Columns kReturnColumns{13, 11, 17, 12, 18, 1};
// The settings dialog's sample receipt: one empty row, as the return's.
inline constexpr Columns kSampleColumns{11, 11, 17, 10, -1, 1};

struct Metrics {
    int lineHeight = 0;  // H
    int charWidth = 0;   // W
    int pageHeight = 0;  // device pixels
    // The body font's own line height, at which a wrapped text's lines
    // follow each other (0: H).
    int textLineHeight = 0;
    // How high the store name and title stand, wrapped in their box (0: no
    // higher than the three rows left to them).
    int titleHeight = 0;
};

// One text of the receipt.
struct Row {
    enum Kind { Title, Text, Wrapped };
    Kind kind = Text;
    int line = -1;  // the receipt row it stands on (-1: the title)
    int page = 0;
    QRect box;      // a Text starts at the box's top left; Title and Wrapped fill it
    QString text;
};

// How many lines `text` takes in the body font within `width` pixels.
using LineCount = std::function<int(const QString& text, int width)>;
// How wide `text` is in the body font, in pixels.
using TextWidth = std::function<int(const QString& text)>;

// The rows of a receipt, in drawing order. With `width`, an amount stands
// clear of a quantity wider than the room between their columns.
QList<Row> layoutRows(const Layout& l, const Values& v, const Metrics& m, const Columns& c, const LineCount& lines,
                      const TextWidth& width = {});

// Where the logo of a picture `width` × `height` pixels is drawn (at y 0):
// x 48 for a picture at most 100 wide, else 30; as it is up to 200 wide, at
// half size below 300, as it is at 300, at a third above.
QRect picturePlacement(int width, int height);

// Paints the receipt on a device whose painter is not active yet (the logo
// first, decoded in memory; a picture that does not decode draws nothing).
bool paint(QPagedPaintDevice* device, const Layout& l, const Values& v, const Columns& c, QString* error = nullptr);
// The same into a PDF at a receipt printer's resolution, its text readable.
bool printPdf(const QString& path, const Layout& l, const Values& v, const Columns& c, QString* error = nullptr);

// A till printer's dots an inch. Every position of a receipt, its line
// height and character width are that printer's dots: a queue of another
// resolution prints the receipt at the same size.
inline constexpr int kTillDpi = 203;

// What every receipt's painting shares: the painter started on `device`
// (false, with the message, when the device refuses it) and scaled so that
// one unit is a till printer's dot; a font sized in those dots; the page's
// height in them; a line of text at its box's top left, never cut; and a PDF
// on 80 mm paper at a receipt printer's resolution painted by `paint`, its
// text then repaired for `fonts`.
bool beginPainting(QPainter& p, QPagedPaintDevice* device, QString* error);
QFont tillFont(QFont font);
int tillHeight(const QPaintDevice* device);
void drawLine(QPainter& p, const Row& r);
bool writePdf(const QString& path, const std::function<bool(QPagedPaintDevice*)>& paint, const QList<QFont>& fonts,
              QString* error);
}
