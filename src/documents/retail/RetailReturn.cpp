#include "documents/retail/RetailReturn.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"

namespace retail {

namespace {
CounterRules returnRules()
{
    CounterRules r{msg::kFillInWarehouse, &msg::returnQuantityZero, msg::kPaidShort, msg::kEditReturnPrice,
                   QStringLiteral("sfjine"), QStringLiteral("fkjine")};
    r.goodsOut = false;
    r.memberByAnyText = false;
    r.keepsAndCards = false;
    r.roundsNewLine = false;
    r.amountAboveTotal = msg::kPaidAboveTotal;
    return r;
}

// The member a posted counter sale credited and the points it earned
// (nullopt when it kept none); false on a read error.
struct SaleCredit {
    qint64 hyid = 0;
    std::optional<qint64> points;
};
bool saleCredit(CAdoConn& conn, const QString& sale, SaleCredit* out)
{
    *out = {};
    if (sale.isEmpty())
        return true;
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT MAX(hyid) AS hyid, MAX(jifen) AS jifen FROM dian.djlinshou WHERE bianhao=:s AND guozang=:posted AND userid=:userid")
            .bind("s", sale)
            .bind("posted", doc::kPosted));
    if (!rs.IsOpen())
        return false;
    if (!rs.IsEOF()) {
        out->hyid = rs.value("hyid").toLongLong();
        if (!rs.value("jifen").isNull())
            out->points = rs.value("jifen").toLongLong();
    }
    return true;
}

// What return `number` may take back of the points `earned` by `sale` from
// member `hyid`: less what the sale's other posted returns took; and
// whether, with this return's lines, every product of the sale has come
// back in full.
bool readShare(CAdoConn& conn, const QString& sale, const QString& number, qint64 hyid, qint64 earned, members::SaleShare* share)
{
    // This return's lines are written: what is left is left after it.
    SaleLeft left;
    if (!readSaleLeft(conn, sale, &left))
        return false;
    qint64 taken = 0;
    for (auto r = left.returns.cbegin(); r != left.returns.cend(); ++r)
        if (r.key() != number && r->hyid == hyid)
            taken += r->points.value_or(0);
    share->pointsLeft = earned - taken;
    share->completes = !left.anyGoods();
    return true;
}
}

RetailReturn::RetailReturn() : RetailSale(returnRules()) {}

namespace {
QString takenFrom(const doc::DocumentSession& s) { return s.head().extra.value(doc::kTakenFrom).toString(); }

// The refusal of lines that take back more than is left of the sale `sale`
// (at the first line that passes it, *row; -1 when none); empty when they fit.
QString aboveSale(const SaleLeft& left, const QString& sale, const QList<doc::Line>& lines, int* row)
{
    if (const std::optional<LineExcess> over = firstExcess(left, lines)) {
        *row = over->row;
        const QString n = QString::number(over->row + 1);
        return over->onSale ? msg::returnAboveSale(n, over->name, sale, doc::numberText(over->left))
                            : msg::returnNotOnSale(n, over->name, sale);
    }
    *row = -1;
    return {};
}
// The refusal of a refund above the sale's money left; empty when it fits.
QString refundAbove(const SaleLeft& left, const QString& sale, const doc::Header& h)
{
    return money::round2(money::amount(h.paid) - left.money) > 0 ? msg::refundAboveSale(sale, doc::numberText(left.money)) : QString();
}
}

bool RetailReturn::readForLineQuestions(doc::DocumentSession& s)
{
    m_left.reset();
    const QString from = takenFrom(s);
    if (from.isEmpty())
        return readSalesHistory(s);
    SaleLeft left;
    if (!readSaleLeft(s.conn(), from, &left)) {
        prompt::error(s.conn().lastError());
        return false;
    }
    // Reversed since it was taken over: refused as the posting would refuse it.
    if (!left.posted) {
        prompt::warning(doc::msg::takenFromReversed(msg::kTitle, from));
        return false;
    }
    m_left = left;
    return true;
}

bool RetailReturn::askAboutLine(doc::DocumentSession& s, const doc::Line& l, int list, int row)
{
    // A return of a sale is measured against the sale, not the store's sales.
    if (m_left) {
        int over = -1;
        const QString refusal = aboveSale(*m_left, takenFrom(s), s.document().lines, &over);
        if (over != row)
            return true;
        prompt::warning(refusal, doc::msg::kErrorCaption);
        if (s.focusField)
            s.focusField(doc::Field::Lines);
        return false;
    }
    // A line given away (deal price 0) is not compared with the sales.
    if (money::quantity(l.shu) == 0 || money::price(l.jia) == 0)
        return true;
    return askSalesHistory(s, l, list, row, {doc::msg::returnNeverSold, doc::msg::returnNotSoldInStore, doc::msg::returnAboveStoreSales, {}});
}

doc::Refusal RetailReturn::checkAmounts(const doc::DocumentSession& s) const
{
    if (!m_left)
        return {};
    return {refundAbove(*m_left, takenFrom(s), s.head()), doc::Field::Paid};
}

bool RetailReturn::beginPosting(doc::Posting& p, QString* error)
{
    if (!RetailSale::beginPosting(p, error))
        return false;
    const QString from = takenFrom(p.s);
    if (from.isEmpty() || p.state != doc::kPosted)
        return true;
    // Under the sale's lock: what another till's return of it took since the confirm.
    SaleLeft left;
    if (!readSaleLeft(p.conn, from, &left)) {
        *error = p.conn.lastError();
        return false;
    }
    int row = -1;
    *error = aboveSale(left, from, p.s.document().lines, &row);
    if (!error->isEmpty()) {
        p.s.setUnitRefusalCaption(doc::msg::kErrorCaption);
        return false;
    }
    *error = refundAbove(left, from, p.s.head());
    return error->isEmpty();
}

bool RetailReturn::takesVoidCard(doc::DocumentSession& s, qint64 hyid) const
{
    SaleCredit sale;
    return saleCredit(s.conn(), s.head().extra.value(doc::kTakenFrom).toString(), &sale) && sale.hyid != 0 && sale.hyid == hyid;
}

bool RetailReturn::changeMember(doc::Posting& p, members::Credit* credit, QString* error)
{
    const doc::Header& h = p.s.head();
    const double amount = money::amount(h.paid);
    const QString from = h.extra.value(doc::kTakenFrom).toString();
    SaleCredit sale;
    if (!saleCredit(p.conn, from, &sale)) {
        *error = p.conn.lastError();
        return false;
    }
    // Another member than the sale's: by the card type's rate, a valid card only.
    if (sale.hyid == 0 || sale.hyid != h.hyid)
        return members::takeBack(p.conn, h.hyid, amount, credit, error);
    // The member's row first, then what the sale's other returns took.
    members::SaleShare share;
    if (!members::holdMember(p.conn, h.hyid, error))
        return false;
    if (sale.points && !readShare(p.conn, from, p.number, h.hyid, *sale.points, &share)) {
        *error = p.conn.lastError();
        return false;
    }
    return members::takeBackShare(p.conn, h.hyid, amount, share, credit, error);
}
}
