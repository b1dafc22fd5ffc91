#pragma once
// Stocktaking ("盘点单"): the stock of one warehouse counted line by line.
// A line shows the warehouse's book quantity and value, the count, the price
// (the warehouse's own average unless 自动记忆价格 remembers one or another
// is typed) and the gains; posting sets the warehouse's stock of each
// product to its count, valued as stock::countedValue values it with the
// price as its jia, and the product row moves by exactly what the warehouse
// row moved, so that the warehouses keep adding up to it. The screen values
// a line by the same rule, so the loss it shows is the loss posted. What the warehouse held is read under the product's
// lock as the count is posted, not taken from the screen: the posted line
// keeps that book quantity and value (shu1, jine1) beside the count and its
// value (shu2, jine2). Every line that changed the quantity or the value
// leaves a movement row of that change, which the reversal takes back; the
// total change of value is booked as income (S002) or expense (Z002).
//
// A product is counted on one line: each line sets the warehouse's stock,
// so a second line of the same product is refused with the row to merge it
// into.
#include "documents/KindBehaviour.h"

#include <optional>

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
// warehouse's own average when it has a row of the product.
inline const QString kBookValue = QStringLiteral("jine1");
inline const QString kWarehouseAverage = QStringLiteral("ckjia");
double book(const Line& l);         // book quantity
double count(const Line& l);        // counted quantity
double bookAmount(const Line& l);   // the warehouse's value, else round2(book × price)
double amount(const Line& l);       // counted amount
// A line's figures from its count and price: the counted amount.
void recompute(Line& l);
// The line's book side: what the warehouse holds (its average, when it
// has a row of the product).
void takeWarehouse(Line& l, double quantity, double value, std::optional<double> average);
}
}
