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
// last of its goods back exactly what is left. A return of a sale takes
// back no more of any product, and no more money, than its sale's posted
// returns left (SaleLeft), tested at the confirm and again under the sale's
// lock in the posting. Goods of a return typed without a sale that the
// store's sales do not show as sold are asked about, as on the sales return.
#include "documents/retail/RetailSale.h"
#include "documents/retail/SaleLeft.h"

#include <optional>

namespace retail {

class RetailReturn : public RetailSale {
public:
    RetailReturn();
    // A return of a sale: a line that passes what is left of its product
    // (summed per product) is refused. Else, for a line with a quantity and
    // a deal price: never sold, not sold in the store, more than the store
    // sold (summed per product).
    bool askAboutLine(doc::DocumentSession& s, const doc::Line& l, int list, int row) override;
    bool readForLineQuestions(doc::DocumentSession& s) override;
    // A return of a sale refunds no more than is left of its money.
    doc::Refusal checkAmounts(const doc::DocumentSession& s) const override;
    // The sale held, then its goods and money left tested again.
    bool beginPosting(doc::Posting& p, QString* error) override;

protected:
    bool holdsSaleAlone() const override { return true; }
    bool changeMember(doc::Posting& p, members::Credit* credit, QString* error) override;
    // The void card of the member the sale taken over credited.
    bool takesVoidCard(doc::DocumentSession& s, qint64 hyid) const override;

private:
    // What is left of the sale taken over, read for one confirm.
    std::optional<SaleLeft> m_left;
};
}
