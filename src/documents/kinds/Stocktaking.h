#pragma once
// Stocktaking ("盘点单"): the stock of one warehouse counted line by line.
// A line shows the warehouse's book quantity and value, the count, the
// price and the gains. Its price is offered (the price 自动记忆价格
// remembers, else the warehouse's own average) until the user types one.
// Posting sets the warehouse's stock of each product to its count, valued
// as stock::counted values it: at an offered price nobody priced the goods
// anew, so those still there keep their value, missing ones leave at the
// warehouse's own average and found ones come in at the offered price; a
// typed price values the whole count at it. The line shows as its price
// the average the count leaves the warehouse at, which becomes the
// warehouse's jia. The product row moves by exactly what the warehouse row
// moved, so that the warehouses keep adding up to it. The screen values a
// line by the same rule, so the loss it shows is the loss posted. What the
// warehouse held is read under the product's lock as the count is posted,
// not taken from the screen: the posted line keeps that book quantity and
// value (shu1, jine1) beside the count and its value (shu2, jine2). Every
// line that changed the quantity or the value leaves a movement row of that
// change, at the price the difference moved at, which the reversal takes
// back; the total change of value is booked as income (S002) or expense
// (Z002). A line keeps whether its price was offered (zidongjia): a draft's
// offered price is offered again, against that day's stock, when it opens.
//
// A product is counted on one line: each line sets the warehouse's stock,
// so a second line of the same product is refused with the row to merge it
// into.
#include "documents/KindBehaviour.h"

namespace doc {

class Stocktaking final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool hasPartner() const override { return false; }
    Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const override;
    Sql lastPriceValue(DocumentSession& s) override;
    void startLine(DocumentSession& s, Line& l, double price) override;
    std::optional<bool> editCell(DocumentSession& s, Line& l, const QString& field, const QString& text) override;
    QString cellText(const DocumentSession& s, const Line& l, const QString& field) const override;
    double payableFromLines(const DocumentSession& s) const override;
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    QVariantMap savedColumns(const Posting& p, const Line* l, int list) const override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    bool postDocument(Posting& p, QString* error) override;
    QString journalCash(const DocumentSession& s) const override { return journalAmount(s); }
    QList<LedgerRow> ledgerRows(const DocumentSession& s) const override;
    void lineFromRow(DocumentSession& s, Line& l, const CRecordset& rs) override;
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
};

const DocKind& stocktaking();
// The instance the screen, the runner and the reversal share: the behaviour keeps no state.
Stocktaking& stocktakingBehaviour();

// The figures of a counted line as the grid shows them.
namespace counted {
// Line::extra keys: the value the warehouse held (book amount), and the
// price offered while the user typed none.
inline const QString kBookValue = QStringLiteral("jine1");
inline const QString kOfferedPrice = QStringLiteral("offered");
double book(const Line& l);         // book quantity
double count(const Line& l);        // counted quantity
double bookAmount(const Line& l);   // the warehouse's value, else round2(book × price)
double amount(const Line& l);       // counted amount
// Whether the line's price was typed (or posted), not offered.
bool repriced(const Line& l);
// The price the count is valued at: the typed one, else the one offered.
double countPrice(const Line& l);
// A line's figures from its count and price: the counted amount and, at an
// offered price, the average shown as its price.
void recompute(Line& l);
// The line's book side: what the warehouse holds.
void takeWarehouse(Line& l, double quantity, double value);
// The price a new line is offered, in place of a typed one.
void offer(Line& l, double price);
}
}
