#pragma once
// The retail counter without widgets: one counter sale ("零售单") or return
// ("零售退货单") on a DocumentSession with the kind's behaviour, and the money
// panel beside its lines. The counter dialogs drive it; tests and the
// scenario runner sell and take back through the same object.
//
//     retail::Counter c;
//     c.open();                          // a new sale, "LS-<server date>-<serial>"
//     c.head().member = "V001";          // priced for the member as lines are added
//     c.addProduct(spid);  c.editCell(0, "shu", "5");
//     c.setTendered("100");              // 找零 follows
//
// The panel: 合计数量, 应收金额 (the lines' retail value), 总折扣 (the total
// as a percentage of that value), 实收金额 (the lines' total, whole units
// while 抹零 is ticked), 收款金额 (follows 实收金额 until the cashier types
// it) and 找零. On a return the same panel reads 应付金额, 实付金额 (the
// refund) and 付款金额; a return may start from a posted counter sale
// (takeOverSale), and must when 凭收银小票予以退货 is on.
#include "documents/DocumentSession.h"
#include "documents/retail/RetailSale.h"

#include <functional>
#include <memory>
#include <optional>

namespace retail {

class Counter {
public:
    // A counter sale.
    explicit Counter(const QString& connectionName = QString());
    // A counter document of `kind` (零售单 or 零售退货单).
    explicit Counter(const doc::DocKind& kind, const QString& connectionName = QString());
    ~Counter();

    doc::DocumentSession& session() { return *m_session; }
    const doc::DocumentSession& session() const { return *m_session; }
    doc::Header& head() { return m_session->head(); }
    const doc::Header& head() const { return m_session->head(); }
    const QList<doc::Line>& lines() const { return m_session->document().lines; }

    // --- opening
    // A new sale (mode ""), or the stored sale `number` shown in mode "view",
    // "hong" or "jiecun"; false when it is not there (the message was shown).
    bool open(const QString& mode = QString(), const QString& number = QString());
    QString mode() const { return m_session->m_strMode; }
    // A stored sale is shown: read-only, F3 prints its receipt again.
    bool isLoaded() const { return m_loaded; }
    // 上一张, 下一张 and 快速定位 over posted sales (mode "view"); false
    // when there is none (the message was shown).
    bool previous();
    bool next();
    bool locate(const QString& number);
    // What an entry of this mode is refused with; empty for a new sale.
    QString readOnlyText() const;
    bool option(const QString& name) const { return m_session->option(name); }

    // --- lines
    // The products the entry text finds, at most two: by any of the
    // product's texts, or by name (and its initials) or by code (and item number);
    // an empty text finds every product (doc::entryMatches).
    enum class SearchBy { Any, Name, Code };
    QList<qint64> search(const QString& typed, SearchBy by = SearchBy::Any);
    // The product on the first free line (quantity 1, priced for the member field).
    bool addProduct(qint64 spid);
    bool setProduct(int row, qint64 spid);
    // The refusal of editing `field` of a priced line under the switches; empty when allowed.
    QString editRefusal(const QString& field) const;
    bool editCell(int row, const QString& field, const QString& text);
    void clearRow(int row);
    int lineCount() const { return m_session->document().productLines(); }

    // --- the money panel
    QString totalQuantity() const { return m_totalQuantity; }
    QString receivable() const { return m_receivable; }
    QString totalDiscount() const { return m_totalDiscount; }
    QString received() const { return head().paid; }
    // 实收金额(F8)'s text: the lines' total, which 抹零 leaves as it is.
    QString receivedEntry() const { return head().payable; }
    QString tendered() const { return m_tendered; }
    QString change() const { return m_change; }
    bool roundOff() const { return m_roundOff; }
    bool tenderedByHand() const { return m_tenderedByHand; }
    // 抹零: while ticked, 实收金额 is the lines' total in whole units.
    void setRoundOff(bool on);
    // 收款金额 typed: it no longer follows 实收金额.
    void setTendered(const QString& text);
    // F12 or a click into 收款金额: it no longer follows 实收金额.
    void takeTenderedByHand() { m_tenderedByHand = true; }
    // ApplyReceivedAmount: the gap between the lines' total and `text` is
    // taken off the first line whose amount covers it. A refusal is shown.
    bool applyReceivedAmount(const QString& text);
    // The totals after any change of the lines.
    void updateTotals();

    // --- the card (F6) and the checkout (F3)
    // Paying `amount` from the card `cardNumber` of member `hyid`: 会员 is
    // the card, 收款金额 the amount, 交易方式 "充值卡", and the money
    // tendered no longer follows the total.
    void setCardPayment(qint64 hyid, const QString& cardNumber, double amount);
    // Back to cash ("现金付款").
    void cancelCardPayment();
    // 交易方式 typed or picked: any method but "充值卡" takes a card payment
    // off, as a second F6 does ("充值卡付款模式取消!"), keeping the method
    // chosen. "充值卡" without a card payment stays as typed; the checkout
    // refuses it. On a return whose refund goes onto a card, another method
    // is refused ("该零售单由充值卡付款,退款先退回充值卡!").
    void choosePayMethod(const QString& method);
    bool cardPayment() const { return m_cardAmount != 0; }
    // Whether the kind is paid from a stored-value card (the sale, not the return).
    bool takesCards() const { return m_behaviour->rules().keepsAndCards; }

    // --- a return from a posted counter sale
    // The posted sale `number` on the form: its handler, clerk, warehouse,
    // store, date, note, member card, what is left of its lines after its
    // posted returns (at today's retail price; SaleLeft), money handed over
    // and change (while all of it comes back in money for the first time)
    // and payment method (充值卡 while the sale's card payment is not all
    // given back yet: cardRefundLine); the return keeps its own number.
    // False, with the form unchanged, when the account has no posted sale of
    // that number ("该单据不存在!") or its returns took all of it back.
    // A quantity typed on a line taken over takes its share of the amount
    // left of it, so that the whole of it comes back to the cent.
    bool takeOverSale(const QString& number);
    bool saleTakenOver() const { return m_saleTakenOver; }
    // A return of a sale paid by card: the refund goes back onto that card
    // first, up to what the sale's returns have not given back yet; the
    // rest, or all of it when the card has been made void, is paid out in
    // money. Empty when nothing goes onto a card: else
    // the card, the amount and the balance after it, and the money paid out
    // beside it when there is any.
    QString cardRefundLine() const;
    // The part of 实收金额 (实付金额) paid in money: on a return, what the
    // card does not take back; 付款金额 follows it and 找零 is counted from it.
    double moneyDue() const;
    // 凭收银小票予以退货 is on and no sale has been taken over: F3 does nothing.
    bool checkoutWaits() const;
    double cardAmount() const { return m_cardAmount; }
    // F6 before the card dialog: the refusal of a sale without money, or the
    // card payment taken off ("充值卡付款模式取消!"); true when the dialog may open.
    bool startCardPayment();
    // F3: a stored sale prints its receipt again (print level); a new one is
    // checked and posted or kept, then the receipt question (the drawer
    // first), the SMS, and the form cleared for the next customer. False
    // when nothing was written.
    bool checkout();
    // Prints the receipt of the sale on the form; the dialog prints through
    // the receipt printer, tests through its PDF seam.
    std::function<bool()> printReceipt;

    // The form's lines as F3 posts them: with 抹零 ticked, the round-off
    // booked onto one line of a copy (a reduction on the line
    // ApplyReceivedAmount would choose, a raise on the first line), so that
    // they add up to 实收金额; nullopt with the refusal when no line can
    // take it. The form keeps its own lines until a posting succeeds.
    std::optional<QList<doc::Line>> foldedLines(QString* refusal) const;

private:
    void afterSale(doc::DocumentSession& s);
    // A stored sale: 收款金额, 找零 and the card amount as it was given.
    void showStoredMoney();
    bool shown(bool loaded);
    // The totals after a change of the lines: a 付款金额 a take-over brought
    // follows the money out again; then moneyChanged().
    void linesChanged();
    // The totals after a change of 实收金额 (the lines, 抹零); a card
    // payment that no longer pays it is taken off.
    void moneyChanged();
    // The card payment taken off for `method`, with its message; the money
    // tendered follows the total again.
    void dropCardPayment(const QString& method);
    void resetMoney();
    // The line amounts' total and their retail value.
    double linesTotal() const;
    static bool reduceLine(QList<doc::Line>& lines, double gap, QString* refusal);
    static void setLineAmount(doc::Line& l, double amount);

    std::unique_ptr<RetailSale> m_behaviour;
    std::unique_ptr<doc::DocumentSession> m_session;
    bool m_loaded = false;
    bool m_saleTakenOver = false;
    bool m_roundOff = false;
    bool m_tenderedByHand = false;
    // 付款金额 and 找零 as the sale taken over had them: kept while 抹零 is
    // ticked or unticked, until the lines change.
    bool m_tenderedTakenOver = false;
    double m_cardAmount = 0;
    qint64 m_cardHyid = 0;
    // A return's: the sale taken over, the card it was paid from (its number
    // and balance when read) and how much of its card payment may go back.
    QString m_fromSale;
    QString m_cardNumber;
    double m_cardBalance = 0;
    double m_cardRefundable = 0;
    QString m_tendered = QStringLiteral("0");
    QString m_change = QStringLiteral("0");
    QString m_totalQuantity = QStringLiteral("0");
    QString m_receivable = QStringLiteral("0");
    QString m_totalDiscount = QStringLiteral("0");
};

// The change to the cent as plain number text ("0", "1.85", "-37.3").
QString changeText(double tendered, double received);
}
