// A counter return started from the posted counter sale the customer brings back.
#include "app/Prompt.h"
#include "documents/Messages.h"
#include "documents/kinds/SaleTakeOver.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/SaleLeft.h"
#include "data/Money.h"
#include "members/CounterService.h"

namespace retail {

bool Counter::checkoutWaits() const
{
    return mode() == doc::kModeNew && option(msg::kReceiptRequired) && !m_saleTakenOver;
}

bool Counter::takeOverSale(const QString& number)
{
    // The sale read as its own dialog shows it posted.
    RetailSale behaviour;
    doc::DocumentSession sale(*doc::kindByName(msg::kTitle), behaviour, m_session->conn().connectionName());
    if (!sale.readStored(number, doc::kPosted)) {
        prompt::warning(doc::msg::kNotFound);
        return false;
    }
    // What the sale's posted returns have not taken back yet.
    SaleLeft left;
    if (!readSaleLeft(m_session->conn(), number, &left)) {
        prompt::error(m_session->conn().lastError());
        return false;
    }
    if (!left.anyGoods()) {
        prompt::warning(msg::kSaleAllReturned);
        return false;
    }
    const doc::Header& from = sale.head();
    doc::Header& h = head();
    doc::takeSaleHead(from, h);
    // What the sale paid by card goes back onto that card first; the rest,
    // a refund the card has had back already, or all of it when the card
    // has been made void since, is paid out in money.
    bool ok = false;
    const std::optional<members::SaleCard> card = members::saleCardPayment(m_session->conn(), number, &ok);
    if (!ok) {
        prompt::error(m_session->conn().lastError());
        return false;
    }
    m_fromSale = number;
    m_cardRefundable = card && card->valid ? qMax(0.0, money::round2(card->available())) : 0;
    m_cardHyid = m_cardRefundable > 0 ? card->hyid : 0;
    m_cardNumber = m_cardRefundable > 0 ? card->cardNumber : QString();
    m_cardBalance = m_cardRefundable > 0 ? card->balance : 0;
    m_cardAmount = 0;
    if (m_cardRefundable > 0)
        h.payMethod = msg::kCardMethod;
    else if (h.payMethod == msg::kCardMethod)
        h.payMethod = msg::kCashMethod;
    h.memo = from.memo;
    h.hyid = from.hyid;
    // A sale without a member leaves a card typed before.
    if (!from.member.isEmpty())
        h.member = from.member;
    m_session->document().lines = linesLeft(sale.document().lines, left);
    m_session->m_bModified = true;
    // The money handed over as the sale had it while the whole sale comes
    // back in money, 找零 counted from it (抹零 changes only 实付金额 and
    // 找零), until the lines change: 付款金额 then follows the money that
    // goes out of the till.
    m_tenderedByHand = false;
    m_tenderedTakenOver = left.untouched && m_cardRefundable == 0;
    if (m_tenderedTakenOver)
        m_tendered = from.extra.value(kTendered, QStringLiteral("0")).toString();
    updateTotals();
    m_saleTakenOver = true;
    return true;
}
}
