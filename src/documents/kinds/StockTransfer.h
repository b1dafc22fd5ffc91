#pragma once
// Stock transfer ("调拨单"): goods moved from a sending warehouse to a
// receiving one of the same account. The value moves with the goods at the
// sending warehouse's own average cost (stock::Batch::transfer), so the
// product's total stock and value stay as they are; the typed price and
// amount stay what the document shows and prints, and make its journal
// amount, without revaluing stock.
#include "documents/KindBehaviour.h"

namespace doc {

class StockTransfer final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool hasPartner() const override { return false; }
    bool hasWarehouse2() const override { return true; }
    Refusal unknownName(Field f) const override;
    bool booksBeforeNames(const DocumentSession&) const override { return true; }
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    Sql lastPriceValue(DocumentSession& s) override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    QString journalCash(const DocumentSession& s) const override { return journalAmount(s); }
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
};

const DocKind& stockTransfer();
// The instance the transfer screen uses: the behaviour keeps no state.
StockTransfer& stockTransferBehaviour();
}
