#pragma once
// Sales return ("销售退货单"): goods a customer brings back, into one
// warehouse at its average cost, for one store; the returned lines lower the
// sales statistics, and the customer's receivable and received amounts and
// the handler's performance fall by the refund due, the refund paid and the
// quantity. Goods the sales records do not show as sold (ever, in this
// store, as many, to this customer) are asked about, not refused.
#include "documents/kinds/CustomerDocument.h"

namespace doc {

class SalesReturn : public CustomerDocument {
public:
    SalesReturn();
    bool askAboutLine(DocumentSession& s, const Line& l, int list, int row) override;
    bool readForLineQuestions(DocumentSession& s) override { return readSalesHistory(s); }
    bool postLine(Posting& p, const Line& line, int list, QString* error) override;
    bool recordStatistics(Posting& p, const Line& line, int list, QString* error) override;
    // The sale it was taken over from (Header::extra kTakenFrom), on its lines
    // and drafts and read back with them.
    QVariantMap lineColumns(const DocumentSession& s, const Line& l, int list) const override;
    void headerFromRow(DocumentSession& s, const CRecordset& rs) override;
};
}
