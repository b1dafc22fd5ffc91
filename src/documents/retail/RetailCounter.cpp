#include "documents/retail/RetailCounter.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/SaleNotices.h"
#include "documents/retail/CashDrawer.h"
#include "documents/ProductSearch.h"
#include "documents/retail/RetailReturn.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/SaleLeft.h"

#include <utility>

namespace retail {

QString changeText(double tendered, double received)
{
    // To the cent, so that 收款金额 − 找零 is the sale; no "-0".
    return doc::numberText(money::round2(tendered - received));
}

Counter::Counter(const QString& connectionName) : Counter(*doc::kindByName(msg::kTitle), connectionName) {}

Counter::Counter(const doc::DocKind& kind, const QString& connectionName)
    : m_behaviour(kind.name == msg::kReturnTitle ? std::make_unique<RetailReturn>() : std::make_unique<RetailSale>()),
      m_session(std::make_unique<doc::DocumentSession>(kind, *m_behaviour, connectionName))
{
    m_behaviour->onPosted = [this](doc::DocumentSession& s) { afterSale(s); };
}

Counter::~Counter() = default;

// ------------------------------------------------------------------ opening

bool Counter::open(const QString& mode, const QString& number)
{
    // The counter's own request goes through the shared open request.
    theApp.m_strOpenMode = mode;
    theApp.m_strOpenBianhao = number;
    const bool ok = m_session->open();
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    m_loaded = ok && !mode.isEmpty();
    if (m_loaded)
        showStoredMoney();
    updateTotals();
    return ok;
}

void Counter::showStoredMoney()
{
    const QVariantMap& x = head().extra;
    m_tenderedByHand = true;
    m_tendered = x.value(kTendered, QStringLiteral("0")).toString();
    m_change = x.value(kChange, QStringLiteral("0")).toString();
    m_cardAmount = money::amount(x.value(kCardAmount).toString());
    m_cardHyid = x.value(kCardHyid).toLongLong();
    m_cardBalance = x.value(kCardBalance).toDouble();
    m_cardNumber.clear();
    if (!takesCards() && m_cardAmount != 0)
        m_cardNumber = m_session->conn()
                           .Scalar(Sql("SELECT bianhao FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", m_cardHyid))
                           .toString();
}

bool Counter::shown(bool loaded)
{
    if (loaded) {
        showStoredMoney();
        updateTotals();
    }
    return loaded;
}

bool Counter::previous() { return shown(m_session->OnPrevDocument()); }
bool Counter::next() { return shown(m_session->OnNextDocument()); }
bool Counter::locate(const QString& number) { return shown(m_session->OnQuickLocate(number)); }

QString Counter::readOnlyText() const
{
    const QString m = mode();
    if (m == doc::kModeView || m == doc::kModeReversed)
        return doc::msg::kPostedReadOnly;
    if (m == doc::kModeUnsettled)
        return msg::kUnsettledReadOnly;
    return {};
}

// ------------------------------------------------------------------ lines

QList<qint64> Counter::search(const QString& typed, SearchBy by)
{
    static const QStringList name{"a.spming", "a.pinyin"}, code{"a.bianma", "a.huohao"};
    return doc::entryMatches(m_session->conn(), QString(typed).replace(QLatin1Char('%'), QLatin1Char(' ')),
                             by == SearchBy::Name ? name : by == SearchBy::Code ? code : QStringList());
}

void Counter::linesChanged()
{
    m_tenderedTakenOver = false;
    moneyChanged();
}

void Counter::moneyChanged()
{
    updateTotals();
    // The card pays 实收金额 as F6 fixed it: once the lines make it another
    // amount, the card payment is taken off as a second F6 takes it off.
    if (takesCards() && cardPayment() && money::round2(money::amount(received())) != m_cardAmount)
        dropCardPayment(msg::kCashMethod);
}

void Counter::dropCardPayment(const QString& method)
{
    // 收款金额, which held the card's amount, follows the lines again. The
    // message comes last: a form that reads itself back meanwhile finds the
    // sale as it now is.
    cancelCardPayment();
    head().payMethod = method;
    m_tenderedByHand = false;
    updateTotals();
    prompt::info(msg::kCardCancelled);
}

bool Counter::addProduct(qint64 spid)
{
    const QList<doc::Line>& l = lines();
    int row = 0;
    while (row < l.size() && l[row].isFilled())
        ++row;
    return setProduct(row, spid);
}

bool Counter::setProduct(int row, qint64 spid)
{
    const bool ok = m_session->setProduct(row, spid);
    linesChanged();
    return ok;
}

QString Counter::editRefusal(const QString& field) const { return m_behaviour->editRefusal(*m_session, field); }

bool Counter::editCell(int row, const QString& field, const QString& text)
{
    const bool ok = m_session->editCell(0, row, field, text);
    // A line taken over from a sale at its deal price: its amount is its
    // share of what was left of it, so that all of it comes back to the cent.
    if (ok && field == QLatin1String("shu")) {
        doc::Line& l = m_session->document().lines[row];
        if (const std::optional<LineShare> share = leftShare(l); share && money::price(l.jia) == money::price(share->price))
            l.jine = doc::numberText(shareAmount(*share, money::quantity(l.shu)));
    }
    linesChanged();
    return ok;
}

void Counter::clearRow(int row)
{
    m_session->clearRow(row);
    linesChanged();
}

// ------------------------------------------------------------------ the money panel

double Counter::linesTotal() const { return m_session->totalAmount(0); }

void Counter::updateTotals()
{
    m_session->UpdateTotalsRow();
    const double total = money::amount(head().payable);
    const double received = m_roundOff ? double(money::roundWhole(total)) : total;
    head().paid = doc::numberText(received);
    double value = 0;
    for (const doc::Line& l : lines())
        if (l.isProduct())
            value += money::quantity(l.shu) * l.product.value(QStringLiteral("linshou")).toDouble();
    value = money::round2(value);
    m_totalQuantity = doc::numberText(m_session->totalQuantity(0));
    m_receivable = doc::numberText(value);
    // A retail value of 0 gives no percentage.
    m_totalDiscount = option(msg::kAutoTotalDiscount) && value != 0 ? QString::number(money::roundWhole(total / value * 100))
                                                                       : QStringLiteral("0");
    // A return's refund goes onto the sale's card first.
    if (m_cardRefundable > 0)
        m_cardAmount = qMin(money::round2(received), m_cardRefundable);
    if (!m_tenderedByHand && !m_tenderedTakenOver)
        m_tendered = doc::numberText(moneyDue());
    // A stored sale shows the change it was given.
    if (!m_loaded)
        m_change = changeText(money::amount(m_tendered), moneyDue());
}

double Counter::moneyDue() const
{
    const double received = money::amount(head().paid);
    return takesCards() ? received : money::round2(received - m_cardAmount);
}

void Counter::setRoundOff(bool on)
{
    // 实收金额 and 找零 change; a 付款金额 typed or taken over keeps its text.
    m_roundOff = on;
    moneyChanged();
}

void Counter::setTendered(const QString& text)
{
    m_tendered = text;
    m_tenderedByHand = true;
    m_change = changeText(money::amount(text), moneyDue());
}

void Counter::setLineAmount(doc::Line& l, double amount)
{
    doc::LineNumbers n{l.shu, l.jia, doc::numberText(money::round2(amount))};
    n.discounted = true;
    n.discount = l.zhekou;
    n.retail = l.product.value(QStringLiteral("linshou")).toDouble();
    if (doc::recomputeLine(doc::LineCell::Amount, &n)) {
        l.jia = n.price;
        l.zhekou = n.discount;
    }
    l.jine = n.amount;
}

bool Counter::reduceLine(QList<doc::Line>& lines, double gap, QString* refusal)
{
    // The first line that covers the gap takes it, even when a later one is larger.
    for (doc::Line& l : lines)
        if (l.isProduct() && money::amount(l.jine) >= gap) {
            setLineAmount(l, money::amount(l.jine) - gap);
            return true;
        }
    *refusal = msg::kReductionTooLarge;
    return false;
}

bool Counter::applyReceivedAmount(const QString& text)
{
    const double gap = money::round2(linesTotal() - money::amount(text));
    if (gap < 0) {
        prompt::warning(m_behaviour->rules().amountAboveTotal);
        return false;
    }
    if (gap == 0)
        return true;
    QString refusal;
    if (!reduceLine(m_session->document().lines, gap, &refusal)) {
        prompt::warning(refusal);
        return false;
    }
    m_session->m_bModified = true;
    linesChanged();
    return true;
}

std::optional<QList<doc::Line>> Counter::foldedLines(QString* refusal) const
{
    QList<doc::Line> out = lines();
    const double total = linesTotal();
    const double gap = m_roundOff ? money::round2(total - double(money::roundWhole(total))) : 0;
    if (gap > 0 && !reduceLine(out, gap, refusal))
        return std::nullopt;
    if (gap < 0)
        for (doc::Line& l : out)
            if (l.isProduct()) {
                setLineAmount(l, money::amount(l.jine) - gap);
                break;
            }
    return out;
}

// ------------------------------------------------------------------ card and checkout

void Counter::setCardPayment(qint64 hyid, const QString& cardNumber, double amount)
{
    m_cardHyid = hyid;
    m_cardAmount = money::round2(amount);
    head().member = cardNumber;
    head().payMethod = msg::kCardMethod;
    setTendered(doc::numberText(m_cardAmount));
}

void Counter::cancelCardPayment()
{
    m_cardHyid = 0;
    m_cardAmount = 0;
    head().payMethod = msg::kCashMethod;
}

void Counter::choosePayMethod(const QString& method)
{
    if (method == head().payMethod)
        return;
    if (m_cardRefundable > 0 && method.trimmed() != msg::kCardMethod) {
        prompt::warning(msg::kRefundToCard);
        return;
    }
    if (cardPayment() && method.trimmed() != msg::kCardMethod)
        dropCardPayment(method);
    else
        head().payMethod = method;
}

bool Counter::startCardPayment()
{
    if (money::amount(received()) == 0) {
        prompt::warning(msg::kNoCardSale);
        return false;
    }
    if (cardPayment()) {
        prompt::info(msg::kCardCancelled);
        cancelCardPayment();
        return false;
    }
    return true;
}

bool Counter::checkout()
{
    doc::DocumentSession& s = *m_session;
    if (!m_loaded && checkoutWaits())
        return false;
    if (m_loaded) {
        // A stored sale only prints again.
        if (rights::check(s.kind().rightName(), rights::Print) && printReceipt)
            printReceipt();
        return false;
    }
    if (!rights::check(s.kind().rightName(), rights::Operate))
        return false;
    QString refusal;
    std::optional<QList<doc::Line>> posted = foldedLines(&refusal);
    if (!posted) {
        prompt::warning(refusal);
        return false;
    }
    // The money as the form shows it, not counted again: a sale's money
    // handed over and change that a return took over stay as shown.
    doc::Header& h = head();
    h.extra.insert(kTendered, m_tendered);
    h.extra.insert(kChange, m_change);
    h.extra.insert(kCardAmount, doc::numberText(m_cardAmount));
    h.extra.insert(kCardHyid, m_cardHyid);
    h.extra.insert(doc::kTakenFrom, m_fromSale);
    // The confirm checks and posts the folded lines; a refusal gives the
    // form back its own lines and totals.
    QList<doc::Line>& formLines = s.document().lines;
    const QList<doc::Line> shown = std::exchange(formLines, *std::move(posted));
    const QString payable = h.payable, paid = h.paid;
    if (!s.OnConfirm()) {
        formLines = shown;
        h.payable = payable;
        h.paid = paid;
        return false;
    }
    // The session cleared the form for the next sale; the counter's money goes too.
    resetMoney();
    m_saleTakenOver = false;
    h.payMethod = s.firstPayMethod();
    updateTotals();
    return true;
}

void Counter::afterSale(doc::DocumentSession& s)
{
    // After the commit: the receipt (the drawer first), then the member's notice.
    if (prompt::yes(s.kind().printQuestion)) {
        if (option(msg::kDrawerOnCheckout))
            cashdrawer::open();
        if (printReceipt)
            printReceipt();
    }
    // With 会员发送短信, the member's notice, read after the commit.
    const doc::Header& h = s.head();
    if (option(msg::kMemberSms) && h.hyid != 0) {
        std::optional<qint64> points;
        if (h.extra.contains(kPointsEarned))
            points = h.extra.value(kPointsEarned).toLongLong();
        notices::toMember(s.conn(), s.m_strPostingNumber, h.hyid, money::amount(h.paid), points);
    }
}

QString Counter::cardRefundLine() const
{
    if (takesCards() || m_cardAmount == 0)
        return {};
    const double after = m_loaded ? m_cardBalance : money::round2(m_cardBalance + m_cardAmount);
    const QString card = doc::numberText(m_cardAmount), balance = doc::numberText(after);
    const double cash = moneyDue();
    return cash > 0 ? msg::cardAndCashLine(m_cardNumber, card, balance, doc::numberText(cash))
                    : msg::cardRefundLine(m_cardNumber, card, balance);
}

void Counter::resetMoney()
{
    m_cardAmount = 0;
    m_cardHyid = 0;
    m_fromSale.clear();
    m_cardNumber.clear();
    m_cardBalance = 0;
    m_cardRefundable = 0;
    m_tenderedByHand = false;
    m_tenderedTakenOver = false;
    m_roundOff = false;
    m_tendered = QStringLiteral("0");
    m_change = QStringLiteral("0");
}
}
