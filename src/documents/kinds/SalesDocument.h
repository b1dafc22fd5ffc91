#pragma once
// Sales document ("销售单"): goods out of one warehouse to a customer for
// one store, at the warehouse's average cost; the customer's receivable and
// received amounts and the handler's performance rise.
#include "documents/kinds/SalesFamily.h"

namespace doc {

class SalesDocument : public SalesFamily {
public:
    Refusal checkRequired(const DocumentSession& s) const override;
    bool keepsEntryDate() const override { return true; }
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
};
}
