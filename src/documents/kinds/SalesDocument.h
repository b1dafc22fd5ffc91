#pragma once
// Sales document ("销售单"): goods out of one warehouse to a customer for
// one store, at the warehouse's average cost, with the sales statistics of
// each line; the customer's receivable and received amounts and the
// handler's performance rise by the receivable, the received amount and
// the quantity.
#include "documents/kinds/CustomerDocument.h"

namespace doc {

class SalesDocument : public CustomerDocument {
public:
    SalesDocument();
    bool linesBeforeNames() const override { return false; }
    QList<StockNeed> stockNeeds(const DocumentSession& s) const override;
    Shortage onShortage(const DocumentSession& s, const StockNeed& n) const override;
    bool keepsEntryDate() const override { return true; }
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    bool recordStatistics(Posting& p, const Line& line, int list, QString* error) override;
    // With 销售发送短信: the customer's notice "销售发货".
    void notify(DocumentSession& s) override;
};
}
