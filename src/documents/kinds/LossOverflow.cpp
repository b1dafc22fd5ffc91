/*
 * Moves goods out of or into one warehouse, with goodsLeave choosing the direction for both kinds.
 * stockNeeds names the lines to be covered only when goods leave, and onShortage refuses what
 * falls short. postLine turns the same test into a sign, so the two must agree on the direction.
 */
#include "documents/kinds/LossOverflow.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

const DocKind& lossReport() { return *kindByName(QStringLiteral("报损单")); }
const DocKind& overflowReport() { return *kindByName(QStringLiteral("报溢单")); }

LossOverflow& lossOverflowBehaviour()
{
    static LossOverflow b;
    return b;
}

Refusal LossOverflow::checkRequired(const DocumentSession& s) const { return stockHeadRequired(s); }

QList<StockNeed> LossOverflow::stockNeeds(const DocumentSession& s) const
{
    return goodsLeave(s) ? linesLeaving(s, s.head().ckid) : QList<StockNeed>();
}

Shortage LossOverflow::onShortage(const DocumentSession&, const StockNeed& n) const
{
    // What the warehouse does not hold cannot be written off.
    return {Shortage::Refuse, msg::lineLossShortage(QString::number(n.row + 1), n.name)};
}

Sql LossOverflow::lastPriceValue(DocumentSession& s) { return lastPostedPriceValue(s); }

bool LossOverflow::postLine(Posting& p, const Line& l, int, QString*)
{
    // The movement row keeps the value the warehouse row actually moved
    // (all it held when the loss empties it) and the warehouse's average after.
    stock::Movement m = p.movement(l, p.s.head().ckid);
    m.priced = stock::Movement::Priced::WarehouseAverage;
    const double qty = money::quantity(l.shu);
    // A loss of 3 with m.amount 30 sets m.out to 3 and passes -3 and -30 to receive; an overflow
    // sets m.in to 3 and passes 3 and 30.
    const double sign = goodsLeave(p.s) ? -1 : 1;
    (sign < 0 ? m.out : m.in) = qty;
    // receive has to run first: record takes its result together with m.
    p.stock->record(p.stock->receive(l.spid, m.ckid, sign * qty, sign * m.amount), m);
    return true;
}

Sql LossOverflow::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    return productPrintRows(s, QStringLiteral("djbsby"), number, state,
                            printName("yuangong", "ming", "ygid", "ygid1", "jingshou") + QStringLiteral(", ")
                                + printName("cangku", "cangku", "ckid", "ckid", "cangku"));
}
}
