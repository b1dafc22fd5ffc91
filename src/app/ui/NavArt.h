#pragma once
// The program's own pictures, drawn with QPainter: the glyphs of the
// navigation page, the toolbar and the window icon.
#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace navart {
enum class Glyph {
    Product, Warehouse, Employee, Customer, Partner,
    Retail, Sale, Settle, SalesStatus, SalesLines, Profit,
    Stock, Summary, Movement, Stocktake, Alarm,
    ImportCounts, Differences,  // the stocktaking's import and its filter of differences
    UserCenter, Mobile,
    Operator, Password, Rights, LoginLog, Restore,
    Community, Help, Upgrade,
    Journal, Member, Exit,
    // Pictures of the dialogs and the small buttons of the document forms.
    SignIn, Account, Done, AddRow, ClearRow, Sum, Configure, Close, FontFace,
};

// Draws `g` into `r` in `ink` on a transparent ground.
void draw(QPainter& p, Glyph g, const QRectF& r, const QColor& ink);
// A square icon of `g` on a rounded tile of `tile`.
QIcon icon(Glyph g, const QColor& tile, int size = 48);
// The program's own icon; the installed icon files are drawn with it too.
QIcon appIcon(int size = 64);
// `g` in `ink` on a transparent ground, for the small icon of a button or a list entry.
QIcon plain(Glyph g, const QColor& ink, int size = 16);
}
