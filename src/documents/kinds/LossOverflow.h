#pragma once
// Loss report ("报损单") and overflow report ("报溢单"): one behaviour, the
// kind's stock effect giving the direction. Goods leave (loss) or enter
// (overflow) one warehouse at the line amount, as a receipt moves stock: the
// warehouse row moves by the line's quantity and amount, keeps no value at
// quantity 0, and the product row follows exactly what the warehouse row
// moved. The value is booked as an expense (Z002) or an income (S002).
#include "documents/KindBehaviour.h"

namespace doc {

class LossOverflow final : public KindBehaviour {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool hasPartner() const override { return false; }
    bool searchCountsAsEntry() const override { return true; }
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    Sql lastPriceValue(DocumentSession& s) override;
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    QString journalCash(const DocumentSession& s) const override { return journalAmount(s); }
    Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const override;
};

const DocKind& lossReport();
const DocKind& overflowReport();
// The instance both screens use: the behaviour keeps no state.
LossOverflow& lossOverflowBehaviour();
}
