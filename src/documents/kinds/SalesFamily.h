#pragma once
// What the sales family's kinds share (the sale, the sales return, the
// counter sale, the retail return and the exchange): the store and the
// payment method on the form, and the price a new line starts with.
#include "documents/KindBehaviour.h"

namespace doc {

class SalesFamily : public KindBehaviour {
public:
    bool hasStore() const override { return true; }
    bool hasPayMethod() const override { return true; }
    // LookupLastPrice: the price of the line of the imported order (else the
    // wholesale price); else, with 自动记忆价格, the newest price this
    // customer paid for the product, else the newest any customer paid,
    // else the wholesale price; the switch off: the wholesale price. Lines
    // of every state count.
    double lastPrice(DocumentSession& s, qint64 spid) override;
};
}
