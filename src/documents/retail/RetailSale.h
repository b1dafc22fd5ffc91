#pragma once
// The counter sale ("零售单"): goods out of one warehouse for one store, to a
// walk-in customer or a member, priced by the member's card when the line is
// added. The money of the checkout (amount received, money tendered, change,
// card payment) is the counter's; it travels in the header's own values.
#include "documents/kinds/SalesFamily.h"

namespace retail {

class RetailSale : public doc::SalesFamily {
public:
    doc::Refusal checkRequired(const doc::DocumentSession& s) const override;
    bool linesBeforeNames() const override { return false; }
    bool hasPartner() const override { return false; }
    bool hasMember() const override { return true; }
    // LookupRetailPrice for the member field, whole units with 成交价抹零.
    std::optional<StartPrice> startPrice(doc::DocumentSession& s, qint64 spid) override;
    // The deal price, amount and discount follow the switches of the counter.
    std::optional<bool> editCell(doc::DocumentSession& s, doc::Line& l, const QString& field, const QString& text) override;
    bool postLine(doc::Posting& p, const doc::Line& line, int list, QString* error) override;

    // The refusal of an edit of `field` under the account's switches; empty when allowed.
    static QString editRefusal(const doc::DocumentSession& s, const QString& field);
};
}
