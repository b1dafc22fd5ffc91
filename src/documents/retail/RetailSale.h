#pragma once
// The counter sale ("零售单"): goods out of one warehouse for one store, to a
// walk-in customer or a member, priced by the member's card when the line is
// added. The money of the checkout (amount received, money tendered, change,
// card payment) is the counter's; it travels in the header's own values
// (Header::extra, keys below) and is written on every line.
//
// A confirm either posts the sale (直接结存过账) or keeps it unsettled ('结'
// lines and a djlinshoujc row, the member's points, spending and card
// payment, nothing else). The points the sale gave are kept on its lines
// (jifen) for a void or reversal to take back exactly.
#include "documents/kinds/SalesFamily.h"
#include "members/CounterService.h"

#include <QSet>
#include <functional>

namespace retail {

// Header::extra keys of the counter's money.
inline const QString kTendered = QStringLiteral("skjine");
inline const QString kChange = QStringLiteral("zhaoling");
inline const QString kCardAmount = QStringLiteral("chongzhi");
inline const QString kCardHyid = QStringLiteral("cardHyid");
// A return's posted sale, whose card its card amount goes back to, is the
// header's doc::kTakenFrom, which its lines keep.
// Set by the posting: the card's balance after the payment and the points earned.
inline const QString kCardBalance = QStringLiteral("cardBalance");
inline const QString kPointsEarned = QStringLiteral("jifen");

// What the counter's two kinds word or store differently; the sale's by default.
struct CounterRules {
    QString fillWarehouse;                               // the empty warehouse's refusal
    QString (*quantityZero)(const QString&, const QString&);  // a line's quantity not above 0
    QString tenderedShort;                               // the money handed over is less than the amount
    QString editPriceOption;                             // the switch that lets the deal price and amount change
    QString paidColumn, tenderedColumn;                  // where every line keeps the amount and the money handed over
    // The goods leave the warehouse (tested against its stock), else they come back into it.
    bool goodsOut = true;
    // The member is a valid card found by number, holder or phone; else by card number only
    // (a void card still prices; the checkout refuses it unless the sale
    // taken back was credited to it).
    bool memberByAnyText = true;
    // Kept unsettled without 直接结存过账, and paid from a stored-value card.
    bool keepsAndCards = true;
    // 成交价抹零 rounds a new line's deal price at once; else only a discount edit rounds.
    bool roundsNewLine = true;
    // The amount typed into 实收金额(F8) / 实付金额(F8) above the lines' total.
    QString amountAboveTotal{};
};

class RetailSale : public doc::SalesFamily {
public:
    RetailSale();
    const CounterRules& rules() const { return m_rules; }
    doc::Refusal checkRequired(const doc::DocumentSession& s) const override;
    bool linesBeforeNames() const override { return false; }
    // "没有可销售的商品!" (the return's "没有可退货的商品!") once the lines were
    // checked, which is after the books.
    bool noLinesAfterBooks() const override { return true; }
    bool hasPartner() const override { return false; }
    bool hasMember() const override { return true; }
    // The counter's numbers run without gaps: a sale refused after its
    // number (the card no longer covers it) leaves its serial to the next.
    bool numbersWithoutGaps() const override { return true; }
    // Quantity 0 or below refused; a deal price of 0 asked about (Yes: the
    // line's stock is not tested); a warehouse without the product refused.
    doc::Refusal checkLine(const doc::DocumentSession& s, const doc::Line& l, int list, int row) const override;
    bool readForLineQuestions(doc::DocumentSession& s) override;
    QList<doc::StockNeed> stockNeeds(const doc::DocumentSession& s) const override;
    doc::Shortage onShortage(const doc::DocumentSession& s, const doc::StockNeed& n) const override;
    // The member (one valid card by number, name or phone) and the money tendered.
    bool askBeforePosting(doc::DocumentSession& s) override;
    // LookupRetailPrice for the member field; on the sale whole units with 成交价抹零.
    std::optional<StartPrice> startPrice(doc::DocumentSession& s, const CRecordset& product) override;
    // The deal price, amount and discount follow the switches of the counter.
    std::optional<bool> editCell(doc::DocumentSession& s, doc::Line& l, const QString& field, const QString& text) override;

    QString postingState(const doc::DocumentSession& s) const override;
    QVariantMap lineColumns(const doc::DocumentSession& s, const doc::Line& l, int list) const override;
    QVariantMap headerColumns(const doc::DocumentSession& s) const override;
    bool postLine(doc::Posting& p, const doc::Line& line, int list, QString* error) override;
    bool recordStatistics(doc::Posting& p, const doc::Line& l, int list, QString* error) override;
    // Settling a kept sale: its lines turn '过', its card payment is released.
    bool postDocument(doc::Posting& p, QString* error) override;
    bool applyMemberEffects(doc::Posting& p, QString* error) override;
    // 实收 in the journal; the ledger takes the card's part off (it was booked at top-up).
    QString journalAmount(const doc::DocumentSession& s) const override;
    QString journalCash(const doc::DocumentSession& s) const override;
    QList<doc::LedgerRow> ledgerRows(const doc::DocumentSession& s) const override;
    void afterPosting(doc::DocumentSession& s) override;
    void headerFromRow(doc::DocumentSession& s, const CRecordset& rs) override;

    // The refusal of an edit of `field` under the account's switches; empty when allowed.
    QString editRefusal(const doc::DocumentSession& s, const QString& field) const;

    // Called after the sale committed (the receipt question, the drawer, the SMS).
    std::function<void(doc::DocumentSession&)> onPosted;

protected:
    explicit RetailSale(const CounterRules& rules) : m_rules(rules) {}
    // The member's spending and points as the document changes them: a sale
    // credits a valid card.
    virtual bool changeMember(doc::Posting& p, members::Credit* credit, QString* error);
    // Whether the checkout takes the void card `hyid` as the member (the
    // return of a sale credited to it).
    virtual bool takesVoidCard(doc::DocumentSession&, qint64) const { return false; }
    CounterRules m_rules;

private:
    // A stored return's card refund, read into the header's values.
    static void showCardRefund(doc::DocumentSession& s, const QString& number);

    // Rows whose deal price of 0 was accepted in this confirm: their stock is not tested.
    mutable QSet<int> m_freeRows;
    // The lines' products that have a row in the warehouse, read for one
    // confirm (in warehouse m_rowsWarehouse; -1: not read).
    mutable QSet<qint64> m_warehouseRows;
    mutable qint64 m_rowsWarehouse = -1;
};
}
