#pragma once
// The counter's return ("零售退货单"): goods a walk-in customer or a member
// brings back, usually from a posted counter sale, into one warehouse at its
// average cost. It is the counter sale's behaviour with the return's rules:
// the money it stores (实付 in sfjine, 付款 in fkjine), its refusals, the
// member found by card number only, no payment from a card (the refund of a
// card-paid sale goes back onto that card while it is valid: a "退货" card
// movement) and no unsettled state; the returned lines lower the sales
// statistics, and the member loses the spending and the points the refund
// stands for (kept on its lines, jifen, for the reversal to give back
// exactly). A return of a sale takes them from the member the sale credited,
// whose card may have been made void since, and all the sale's returns
// together take back no more points than it earned, the one that brings the
// last of its goods back exactly what is left. Goods the store's sales do
// not show as sold are asked about, as on the sales return.
#include "documents/retail/RetailSale.h"

namespace retail {

class RetailReturn : public RetailSale {
public:
    RetailReturn();
    // For a line with a quantity and a deal price: never sold, not sold in
    // the store, more than the store sold (summed per product).
    bool askAboutLine(doc::DocumentSession& s, const doc::Line& l, int list, int row) override;
    bool readForLineQuestions(doc::DocumentSession& s) override { return readSalesHistory(s); }

protected:
    bool changeMember(doc::Posting& p, members::Credit* credit, QString* error) override;
    // The void card of the member the sale taken over credited.
    bool takesVoidCard(doc::DocumentSession& s, qint64 hyid) const override;
};
}
