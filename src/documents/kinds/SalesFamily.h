#pragma once
// What the sales family's kinds share (the sale, the sales return, the
// counter sale, the retail return and the exchange): the store and the
// payment method on the form, the price a new line starts with, the payment
// method found or added in the posting's unit, goods out at the warehouse's
// average cost, and the sales statistics of a line.
#include "documents/KindBehaviour.h"
#include "documents/SalesStats.h"

#include <QHash>
#include <functional>

namespace doc {

class SalesFamily : public KindBehaviour {
public:
    // What the sales records know of a product: ever sold, sold in the store
    // (and how much), bought by the customer.
    struct History {
        bool sold = false, inStore = false, byCustomer = false;
        double storeQuantity = 0;
    };

    bool hasStore() const override { return true; }
    bool hasPayMethod() const override { return true; }
    // LookupLastPrice: the price of the line of the imported order (else the
    // wholesale price); else, with 自动记忆价格, the newest price this
    // customer paid for the product, else the newest any customer paid,
    // else the wholesale price; the switch off: the wholesale price. Lines
    // of every state count.
    Sql lastPriceValue(DocumentSession& s) override;
    // The payment method typed, found or added; its id goes to the statistics.
    bool beginPosting(Posting& p, QString* error) override;

protected:
    // A return whose posting reads what its sale's other returns took: the
    // sale held against them until the commit (holdTakenFrom).
    virtual bool holdsSaleAlone() const { return false; }
    // The product lines of list `list` as goods that leave warehouse `ckid`.
    static QList<StockNeed> goodsOut(const DocumentSession& s, int list, qint64 ckid);
    // A line's goods out of warehouse `ckid` at its average cost (the deal
    // price where no cost is known), with its movement row; `back` takes
    // them back in at that cost (a return).
    static void issue(Posting& p, const Line& l, qint64 ckid, bool back = false);
    // A line as the statistics see it, with the header's store, handler,
    // warehouse, customer, member and payment method; received is the
    // caller's.
    static salesstats::Entry entry(const Posting& p, const Line& l, qint64 ckid);

    // The questions (caption 账目疑问, Yes goes on) about goods taken back
    // that the sales records do not show as sold: ever (where the kind asks
    // it), in the store, as many in the store as the product's lines of the
    // list add up to (at the line where they pass it), to the customer
    // (where the document names one). Each product is asked about once, at
    // its first line; No stops, the store question pointing at the store.
    struct HistoryTexts {
        std::function<QString(const QString& row, const QString& name)> neverSold;  // may be empty
        std::function<QString(const QString& row, const QString& store, const QString& name)> notInStore, aboveStore;
        std::function<QString(const QString& row, const QString& customer, const QString& name)> notBought;
    };
    bool askSalesHistory(DocumentSession& s, const Line& l, int list, int row, const HistoryTexts& texts);
    // What the sales records know of every product on the document, for
    // askSalesHistory, in one statement a batch of products.
    bool readSalesHistory(DocumentSession& s);


private:
    QHash<qint64, History> m_history;  // of the store and customer named when it was read
    qint64 m_historyDid = 0, m_historyDwid = 0;
};
}
