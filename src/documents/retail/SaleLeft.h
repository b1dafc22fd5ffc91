#pragma once
// What is left of a posted counter sale to give back: its goods and money
// less what its posted returns took (a reversed return's lines are '红' and
// give theirs back to the sale). A return that takes the sale over loads
// this, and its posting may take no more of any product, nor more money.
#include "data/AdoConn.h"
#include "documents/Document.h"

#include <QHash>
#include <QString>
#include <optional>

namespace retail {

struct SaleLeft {
    // The sale stands posted (its lines were found).
    bool posted = false;
    // No posted return of the sale stands.
    bool untouched = true;
    // The sale's 实收 less the 实付 of its returns.
    double money = 0;
    // By product: the quantity sold less the quantity taken back, and the
    // sale's line amounts less the returns' line amounts.
    QHash<qint64, double> quantity, amount;
    // By product: the quantity the returns took back.
    QHash<qint64, double> returned;
    // By number, the sale's posted returns: the 实付, the member and the
    // points each took back (none kept where it took none).
    struct Return {
        double paid = 0;
        qint64 hyid = 0;
        std::optional<qint64> points;
    };
    QHash<QString, Return> returns;
    bool anyGoods() const;
    double quantityOf(qint64 spid) const { return quantity.value(spid, 0); }
};

// False on a read error (the connection's lastError says why).
bool readSaleLeft(CAdoConn& conn, const QString& sale, SaleLeft* out);

// The sale's lines as a return takes them over: each line's quantity less
// what the returns took back of its product (its first lines first), lines
// with nothing left dropped; a line given back in part keeps the sale's
// deal price and takes the product's amount left, less that of its later
// lines. Each kept line remembers what was left of it (leftShare).
QList<doc::Line> linesLeft(const QList<doc::Line>& saleLines, const SaleLeft& left);

// What was left of a line when it was taken over: its quantity and amount,
// and the deal price it came with; nullopt for a line not taken over.
struct LineShare {
    double quantity = 0, amount = 0;
    QString price;
};
std::optional<LineShare> leftShare(const doc::Line& l);
// The amount of `quantity` of a taken-over line: its share of the amount
// left, so that the whole of what was left comes back to the cent.
double shareAmount(const LineShare& share, double quantity);

// The first line of `lines` at which the quantities of one product, added
// up in line order, pass what is left of it; nullopt when they fit.
struct LineExcess {
    int row = 0;
    qint64 spid = 0;
    QString name;
    double left = 0;
    bool onSale = false;  // the sale has the product at all
};
std::optional<LineExcess> firstExcess(const SaleLeft& left, const QList<doc::Line>& lines);
}
