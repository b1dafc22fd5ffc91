/*
 * Takes a counter document from the confirm's checks through posting to reading it back, and
 * serves both sale and return by branching on m_rules. One confirm shares mutable state:
 * checkRequired has to run first to reset it, readForLineQuestions fills the warehouse products
 * that checkLine looks up, and checkLine notes the free rows that stockNeeds then leaves out.
 * askBeforePosting resolves the member into the header's hyid, which applyMemberEffects later
 * credits or debits. The checkout's money travels in Header::extra, is written by lineColumns and
 * comes back through headerFromRow.
 */
#include "documents/retail/RetailSale.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/retail/MemberPrice.h"
#include "documents/retail/RetailTexts.h"
#include "members/CounterService.h"

#include <QSqlQuery>

namespace retail {

using doc::Field;

namespace {
// Reads a checkout value kept as text in Header::extra; a key that was never set gives an empty
// text, and the callers take a result of 0 as no such money.
double extraAmount(const doc::DocumentSession& s, const QString& key) { return money::amount(s.head().extra.value(key).toString()); }
}

// The rules are filled by position, so a member added to CounterRules ahead of tenderedColumn
// would shift these texts and column names into the wrong places.
RetailSale::RetailSale()
    : RetailSale(CounterRules{doc::msg::kFillOutWarehouse, &doc::msg::lineSaleQuantityZero, msg::kTenderedShort, msg::kEditDealPrice,
                              QStringLiteral("ssjine"), QStringLiteral("skjine")})
{
    // The list above ends at tenderedColumn, so this text is set afterwards and the four flags
    // keep their default of true.
    m_rules.amountAboveTotal = msg::kReceivedAboveTotal;
}

// Returns the refusal of the first missing field, so the order of the tests decides what the user
// is told first. Although const, it also resets the state of the previous confirm.
doc::Refusal RetailSale::checkRequired(const doc::DocumentSession& s) const
{
    m_freeRows.clear();  // a new confirm asks again
    // -1 makes checkLine distrust m_warehouseRows until readForLineQuestions has filled it again
    // for this confirm.
    m_rowsWarehouse = -1;
    const doc::Header& h = s.head();
    if (h.store.isEmpty()) return {doc::msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {doc::msg::kFillSaleHandler, Field::Handler};
    if (h.warehouse.isEmpty()) return {m_rules.fillWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {doc::msg::kFillNumber, Field::Number};
    if (h.payMethod.trimmed().isEmpty()) return {doc::msg::kFillPayMethod, Field::PayMethod};
    // A return goes onto a card only as the card share of a card-paid sale taken back.
    if (!m_rules.keepsAndCards && h.payMethod.trimmed() == msg::kCardMethod && extraAmount(s, kCardAmount) == 0)
        return {msg::kReturnNotToCard, Field::PayMethod};
    return {};
}

// Works from cheap to costly: the quantity, the family's own checks, the price question, then the
// warehouse row. A row accepted at price 0 leaves before the warehouse test.
doc::Refusal RetailSale::checkLine(const doc::DocumentSession& s, const doc::Line& l, int list, int row) const
{
    const QString n = QString::number(row + 1);
    if (money::quantity(l.shu) == 0)
        return {m_rules.quantityZero(n, l.name()), Field::Lines, doc::msg::kErrorCaption};
    if (const doc::Refusal r = KindBehaviour::checkLine(s, l, list, row); r.refused())
        return r;
    if (money::price(l.jia) == 0) {
        if (!prompt::yes(msg::zeroPriceAsk(n, l.name())))
            return {QString(), Field::Lines, prompt::kAsk, true};
        // Remembered by row index, so the lines must keep their positions until stockNeeds has
        // run.
        m_freeRows.insert(row);
        return {};
    }
    // Goods that come back need no warehouse row: the stock ledger makes it.
    if (!m_rules.goodsOut)
        return {};
    // The set counts only for the warehouse it was read for. After a change of warehouse, or
    // without a read, the line asks the database itself with one count query.
    const bool read = m_rowsWarehouse == s.head().ckid;
    if (read ? !m_warehouseRows.contains(l.spid)
             : const_cast<doc::DocumentSession&>(s)
                       .conn()
                       .Scalar(Sql("SELECT count(*) FROM dian.ckkucun WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
                                   .bind("spid", l.spid)
                                   .bind("ckid", s.head().ckid))
                       .toLongLong()
                   == 0)
        return {msg::noWarehouseRow(n, l.name()), Field::Lines, doc::msg::kErrorCaption};
    return {};
}

bool RetailSale::readForLineQuestions(doc::DocumentSession& s)
{
    // Which products of the lines the warehouse has a row for, at once.
    m_rowsWarehouse = -1;
    m_warehouseRows.clear();
    if (!m_rules.goodsOut)
        return true;
    // Those the confirm read with the lines' stock are known already.
    const qint64 ckid = s.head().ckid;
    // Each product is listed once, however many lines carry it, and only when the session does not
    // already know the answer.
    QList<qint64> spids;
    for (const doc::Line& l : s.document().lines) {
        if (!l.isFilled() || !l.isProduct() || spids.contains(l.spid) || m_warehouseRows.contains(l.spid))
            continue;
        // A known "no row" is neither inserted nor queried again: its absence from the set is what
        // makes checkLine refuse the line.
        if (const std::optional<bool> known = s.warehouseRowRead(l.spid, ckid)) {
            if (*known)
                m_warehouseRows.insert(l.spid);
        } else {
            spids << l.spid;
        }
    }
    // Two parameters are set aside for userid and ckid. With a limit of 100, 98 products fit in
    // one query, so 200 products take batches of 98, 98 and 4; qMax keeps the step at 1 or more,
    // or the loop would not advance.
    const int per = qMax(1, s.conn().parameterLimit() - 2);
    for (qsizetype from = 0; from < spids.size(); from += per) {
        Sql sql;
        const QString in = sql.bindList(QStringLiteral("s"), spids.mid(from, per));
        sql += QStringLiteral("SELECT spid FROM dian.ckkucun WHERE userid=:userid AND ckid=:ckid AND spid IN (%1)").arg(in);
        if (!s.conn().Read(sql.bind("ckid", ckid), [this](QSqlQuery& q) {
                while (q.next())
                    m_warehouseRows.insert(q.value(0).toLongLong());
            })) {
            // An earlier batch may have succeeded, so the partial set is dropped; m_rowsWarehouse
            // is still -1 here.
            m_warehouseRows.clear();
            prompt::error(s.conn().lastError());
            return false;
        }
    }
    // Set last, once every batch has been read, because this value is what lets checkLine take a
    // missing product as having no row.
    m_rowsWarehouse = ckid;
    return true;
}

QList<doc::StockNeed> RetailSale::stockNeeds(const doc::DocumentSession& s) const
{
    QList<doc::StockNeed> out;
    if (!m_rules.goodsOut)
        return out;
    // Needs of rows accepted at price 0 are dropped, which relies on checkLine having gone over
    // the lines before.
    for (const doc::StockNeed& n : goodsOut(s, 0, s.head().ckid))
        if (!m_freeRows.contains(n.row))
            out << n;
    return out;
}

// A shortage is a question here and not a refusal; the row counts from 0 and is shown from 1.
doc::Shortage RetailSale::onShortage(const doc::DocumentSession&, const doc::StockNeed& n) const
{
    return {doc::Shortage::Ask, msg::stockShort(QString::number(n.row + 1), n.name), prompt::kAsk};
}

bool RetailSale::askBeforePosting(doc::DocumentSession& s)
{
    doc::Header& h = s.head();
    const auto refuse = [&s](const QString& text, Field f) {
        prompt::warning(text);
        if (s.focusField)
            s.focusField(f);
        return false;
    };
    // Cleared first, so that an emptied member field does not leave the previous member to be
    // credited.
    h.hyid = 0;
    if (!h.member.isEmpty()) {
        const members::CardMatch m = findMember(s.conn(), h.member, m_rules.memberByAnyText);
        if (m.matches > 1)
            return refuse(msg::kMemberAmbiguous, Field::Member);
        // takesVoidCard is asked only when the card found is not valid; the sale's own version
        // answers false, the return's compares the card with the member its sale credited.
        if (!m.card || (!m.card->valid && !takesVoidCard(s, m.card->hyid)))
            return refuse(msg::kMemberUnknown, Field::Member);
        h.hyid = m.card->hyid;
    }
    // The method says card only while a card pays: else the card would be
    // booked as paying what went into the till.
    if (m_rules.keepsAndCards && h.payMethod.trimmed() == msg::kCardMethod && extraAmount(s, kCardAmount) == 0)
        return refuse(msg::kCardMethodWithoutCard, Field::PayMethod);
    // The money handed over pays what the card does not: on a return the
    // card's part goes back onto it.
    const double due = money::amount(h.paid) - (m_rules.keepsAndCards ? 0 : extraAmount(s, kCardAmount));
    // For an amount of 100 with 30 on the card, a return needs 70 handed over, while a sale needs
    // the full 100 in the tendered value. Both sides are rounded so that a binary remainder of the
    // subtraction cannot cause a refusal.
    if (money::round2(extraAmount(s, kTendered)) < money::round2(due))
        return refuse(m_rules.tenderedShort, Field::Paid);
    // The card never pays more than the sale: the excess would go out as cash change.
    if (extraAmount(s, kCardAmount) > money::amount(h.paid))
        return refuse(msg::kCardAboveSale, Field::Paid);
    return true;
}

std::optional<RetailSale::StartPrice> RetailSale::startPrice(doc::DocumentSession& s, const CRecordset& product)
{
    const LinePrice l = priceFor(s.conn(), product, s.head().member, m_rules.memberByAnyText);
    // Only the price is rounded; the discount is passed on as priceFor gave it, so the two may no
    // longer match exactly.
    const double price = m_rules.roundsNewLine && s.option(msg::kRoundDealPrice) ? double(money::roundWhole(l.price)) : l.price;
    return StartPrice{price, l.discount};
}

// The deal price and the amount share one switch, which differs between sale and return; the
// discount has its own.
QString RetailSale::editRefusal(const doc::DocumentSession& s, const QString& field) const
{
    if ((field == QLatin1String("jia") || field == QLatin1String("jine")) && !s.option(m_rules.editPriceOption))
        return msg::kDealPriceFixed;
    if (field == QLatin1String("zhekou") && !s.option(msg::kEditDiscount))
        return msg::kDiscountFixed;
    return {};
}

// False means the edit was refused and the user warned; nullopt leaves the decision open.
std::optional<bool> RetailSale::editCell(doc::DocumentSession& s, doc::Line&, const QString& field, const QString&)
{
    if (const QString refusal = editRefusal(s, field); !refusal.isEmpty()) {
        prompt::warning(refusal);
        return false;
    }
    return std::nullopt;
}

QString RetailSale::postingState(const doc::DocumentSession& s) const
{
    // A return is posted whatever the switch says; a sale is posted only with the switch on and is
    // otherwise kept unsettled.
    return !m_rules.keepsAndCards || s.option(msg::kDirectPost) ? doc::kPosted : doc::kUnsettled;
}

// A sale of 100 with three lines stores 100 three times, so a query for its money must take one
// row's value and not the sum. headerFromRow reads the same columns and must change along with
// this.
QVariantMap RetailSale::lineColumns(const doc::DocumentSession& s, const doc::Line&, int) const
{
    // The sale's money on every line; the first line's is read back.
    QVariantMap row{{"beizhu", s.head().memo},
                    {m_rules.paidColumn, money::amount(s.head().paid)},
                    {m_rules.tenderedColumn, extraAmount(s, kTendered)},
                    {"zhaoling", extraAmount(s, kChange)}};
    // A return's card share is not written on its lines; showCardRefund gets it from the card
    // refund instead.
    if (m_rules.keepsAndCards)
        row.insert(QStringLiteral("chongzhi"), extraAmount(s, kCardAmount));
    else
        row.insert(doc::kTakenFrom, s.head().extra.value(doc::kTakenFrom).toString());
    return row;
}

QVariantMap RetailSale::headerColumns(const doc::DocumentSession& s) const
{
    return {{"jine", money::amount(s.head().paid)}, {"caozuo", 0}};
}

bool RetailSale::postLine(doc::Posting& p, const doc::Line& l, int, QString*)
{
    // Goods taken back come in at the warehouse's average cost.
    issue(p, l, p.s.head().ckid, !m_rules.goodsOut);
    return true;
}

bool RetailSale::recordStatistics(doc::Posting& p, const doc::Line& l, int, QString*)
{
    salesstats::Entry e = entry(p, l, p.s.head().ckid);
    // The counter has no partner, so its figures are booked under none.
    e.dwid = 0;
    e.received = e.amount;  // each line counts as received (or paid back) in full
    if (!m_rules.goodsOut) {
        p.sales->returned(e);
        return true;
    }
    // There may be no stock change for the line; its cost then counts as 0.
    const stock::Change* c = p.stockChange(l);
    p.sales->sold(e, c ? c->average : 0);
    return true;
}

bool RetailSale::postDocument(doc::Posting& p, QString* error)
{
    // Only a kept sale being settled has anything to do here.
    if (!p.settling)
        return true;
    if (!members::settleCardPayments(p.conn, p.number, error))
        return false;
    // The test on the unsettled state limits the change to the kept lines of this number.
    if (p.conn.ExecuteSQL(Sql("UPDATE dian.djlinshou SET guozang=:posted WHERE bianhao=:b AND guozang=:kept AND userid=:userid")
                              .bind("posted", doc::kPosted)
                              .bind("b", p.number)
                              .bind("kept", doc::kUnsettled)))
        return true;
    *error = p.conn.lastError();
    return false;
}

bool RetailSale::applyMemberEffects(doc::Posting& p, QString* error)
{
    doc::Header& h = p.s.head();
    // Results of an earlier posting or of a loaded document must not pass for those of this one.
    h.extra.remove(kPointsEarned);
    h.extra.remove(kCardBalance);
    if (h.hyid != 0) {
        members::Credit credit;
        if (!changeMember(p, &credit, error))
            return false;
        // Kept with the document, so that a void or reversal undoes exactly these.
        if (credit.applied) {
            // Without an applied credit jifen is not written and the key stays absent, which the
            // reversal passes on as "no points known" and not as 0.
            const QString table = p.s.kind().tables.first().table;
            if (!p.conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET jifen=:p WHERE bianhao=:b AND guozang=:g AND userid=:userid").arg(table))
                                       .bind("p", credit.points)
                                       .bind("b", p.number)
                                       .bind("g", p.state))) {
                *error = p.conn.lastError();
                return false;
            }
            h.extra.insert(kPointsEarned, credit.points);
        }
    }
    const double card = extraAmount(p.s, kCardAmount);
    if (card == 0)
        return true;
    // A sale pays from the card; a return gives its card share back to the
    // card its sale was paid from.
    const qint64 hyid = h.extra.value(kCardHyid).toLongLong();
    double balance = 0;
    // The card that pays (kCardHyid) is held apart from the member who earns the points (hyid).
    // The last value given to payFromCard is true for a sale kept unsettled, whose payment
    // postDocument settles later.
    const members::PayResult moved =
        m_rules.keepsAndCards
            ? members::payFromCard(p.conn, {p.number, hyid, h.handlerYgid, card, h.memo, p.state != doc::kPosted}, &balance, error)
            : members::refundToCard(p.conn, {p.number, h.extra.value(doc::kTakenFrom).toString(), hyid, h.handlerYgid, card}, &balance,
                                    error);
    switch (moved) {
    case members::PayResult::Paid:
        h.extra.insert(kCardBalance, balance);
        return true;
    case members::PayResult::Refused:
        *error = m_rules.keepsAndCards ? msg::kCardShort : msg::kCardRefundTaken;
        return false;
    case members::PayResult::Void:
        *error = msg::kRefundCardVoid;
        return false;
    // Here the error text stays as the card call left it.
    default:
        return false;
    }
}

// The whole amount counts for the member, including what a card paid; RetailReturn replaces this
// step with the taking back.
bool RetailSale::changeMember(doc::Posting& p, members::Credit* credit, QString* error)
{
    const doc::Header& h = p.s.head();
    return members::creditSale(p.conn, h.hyid, money::amount(h.paid), credit, error);
}

QString RetailSale::journalAmount(const doc::DocumentSession& s) const { return s.head().paid; }
QString RetailSale::journalCash(const doc::DocumentSession& s) const { return s.head().paid; }

QList<doc::LedgerRow> RetailSale::ledgerRows(const doc::DocumentSession& s) const
{
    // With 100 paid, 30 of it by card, the ledger gets 70 while the journal shows 100.
    return {{s.kind().ledgerDirection, s.kind().ledgerCode, money::round2(money::amount(s.head().paid) - extraAmount(s, kCardAmount))}};
}

void RetailSale::afterPosting(doc::DocumentSession& s)
{
    // Calling an empty std::function would throw, and the callback is optional.
    if (onPosted)
        onPosted(s);
}

// Needs h.hyid loaded beforehand, since the card number is looked up by it. A row without the paid
// column leaves the header as it was.
void RetailSale::headerFromRow(doc::DocumentSession& s, const CRecordset& rs)
{
    // The sale's money as its first line keeps it.
    if (rs.columnIndex(m_rules.paidColumn) < 0)
        return;
    doc::Header& h = s.head();
    h.paid = doc::storedAmount(rs.toDouble(m_rules.paidColumn));
    h.extra.insert(kTendered, doc::storedAmount(rs.toDouble(m_rules.tenderedColumn)));
    h.extra.insert(kChange, doc::storedAmount(rs.toDouble("zhaoling")));
    if (m_rules.keepsAndCards)
        h.extra.insert(kCardAmount, doc::storedAmount(rs.toDouble("chongzhi")));
    else
        showCardRefund(s, rs.GetCollect("bianhao"));
    h.memo = rs.GetCollect("beizhu");
    // The member's card number, even when the card became void since.
    h.member = h.hyid == 0 ? QString()
                           : s.conn().Scalar(Sql("SELECT bianhao FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", h.hyid)).toString();
    // A null is left out and not read as 0, so that a reversal can tell unknown points from none.
    if (rs.columnIndex(QStringLiteral("jifen")) >= 0 && !rs.value("jifen").isNull())
        h.extra.insert(kPointsEarned, rs.value("jifen").toLongLong());
}

void RetailSale::showCardRefund(doc::DocumentSession& s, const QString& number)
{
    // A stored return: what went back onto the card, and the balance after it.
    doc::Header& h = s.head();
    // Removed first, so that a return without a card refund does not show the amount and balance
    // of the document before it.
    h.extra.remove(kCardAmount);
    h.extra.remove(kCardBalance);
    if (const std::optional<members::CardRefund> r = members::cardRefundOf(s.conn(), number)) {
        h.extra.insert(kCardAmount, doc::storedAmount(r->amount));
        h.extra.insert(kCardBalance, r->balance);
        h.extra.insert(kCardHyid, r->hyid);
    }
}
}
