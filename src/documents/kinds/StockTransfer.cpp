/*
 * Checks and posts goods moving between two warehouses of one account. Only the sending side is
 * tested for stock, and a shortage there stops the document. Posting makes one transfer per line
 * and records it as a pair of movement rows, so neither side should be changed without the other.
 */
#include "documents/kinds/StockTransfer.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

// The kind has to be registered under this name, since the lookup's result is dereferenced at
// once.
const DocKind& stockTransfer() { return *kindByName(QStringLiteral("调拨单")); }

StockTransfer& stockTransferBehaviour()
{
    static StockTransfer b;
    return b;
}

Refusal StockTransfer::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    // The first empty field is reported, so this order is the one in which the user is led through
    // the form.
    if (h.warehouse.isEmpty()) return {msg::kFillSendingWarehouse, Field::Warehouse};
    if (h.handler.isEmpty()) return {msg::kFillHandler, Field::Handler};
    if (h.warehouse2.isEmpty()) return {msg::kFillReceivingWarehouse, Field::Warehouse2};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

Refusal StockTransfer::unknownName(Field f) const
{
    if (f == Field::Warehouse) return {msg::kUnknownSendingWarehouse, f};
    if (f == Field::Warehouse2) return {msg::kUnknownReceivingWarehouse, f};
    // The two warehouses have wording of their own; other fields keep the general message.
    return KindBehaviour::unknownName(f);
}

// Needs are counted against ckid, the sending warehouse; the receiving one may hold nothing yet.
QList<StockNeed> StockTransfer::stockNeeds(const DocumentSession& s) const { return linesLeaving(s, s.head().ckid); }

Shortage StockTransfer::onShortage(const DocumentSession&, const StockNeed& n) const
{
    // Goods the sending warehouse does not hold cannot be sent: never overridden.
    return {Shortage::Refuse, msg::lineTransferShortage(QString::number(n.row + 1), n.name)};
}

Sql StockTransfer::lastPriceValue(DocumentSession& s) { return lastPostedPriceValue(s); }

bool StockTransfer::postLine(Posting& p, const Line& l, int, QString*)
{
    // Two movement rows, the sending one first; each keeps the value moved
    // and the average it moved at, which the reversal takes back.
    const Header& h = p.s.head();
    const double qty = money::quantity(l.shu);
    // Returns the index of the sending change, with the receiving one right behind it: if `sent`
    // is 4, the arrival is 5.
    const int sent = p.stock->transfer(l.spid, h.ckid, h.ckid2, qty);
    stock::Movement out = p.movement(l, h.ckid);
    out.out = qty;
    // Marks the row as priced at cost, so the price typed on the line does not become the
    // movement's price.
    out.priced = stock::Movement::Priced::AtCost;
    stock::Movement in = p.movement(l, h.ckid2);
    in.in = qty;
    in.priced = stock::Movement::Priced::AtCost;
    p.stock->record(sent, out);
    p.stock->record(sent + 1, in);
    return true;
}

Sql StockTransfer::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // The warehouse name is fetched twice, through ckid1 and ckid2, under separate output names so
    // that the printed form can show both ends.
    return productPrintRows(s, QStringLiteral("djdiaobo"), number, state,
                            printName("cangku", "cangku", "ckid", "ckid1", "cangku1") + QStringLiteral(", ")
                                + printName("cangku", "cangku", "ckid", "ckid2", "cangku2") + QStringLiteral(", ")
                                + printName("yuangong", "ming", "ygid", "ygid1", "jingshou"));
}
}
