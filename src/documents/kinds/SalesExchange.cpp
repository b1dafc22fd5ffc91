/*
 * Handles an exchange as two line lists in one document, where the list index alone decides a
 * line's direction, warehouse and statistics call. Before posting, goods back are checked against
 * the sales history and goods out against the stock of the second warehouse. In the posting,
 * beginPosting sets the payment method id that each statistics entry copies, and postLine notes
 * the stock change from which recordStatistics reads the cost of goods given out.
 */
#include "documents/kinds/SalesExchange.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/PostingRows.h"

namespace doc {

namespace {
// Indexes into document().list(); the order of the stored lists has to match them.
const int kBack = 0, kOut = 1;
}

Refusal SalesExchange::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    // The first gap found is the one reported, with its field for the form. The two list checks
    // further down name no field, and an empty Refusal means nothing is missing.
    if (h.warehouse.isEmpty()) return {msg::kFillInWarehouse, Field::Warehouse};
    if (h.handler.isEmpty()) return {msg::kFillExchangeHandler, Field::Handler};
    if (h.store.isEmpty()) return {msg::kFillExchangeStore, Field::Store};
    if (h.number.isEmpty()) return {msg::kFillEntryNumber, Field::Number};
    if (h.warehouse2.isEmpty()) return {msg::kFillOutWarehouse2, Field::Warehouse2};
    // Counted product lines: a search that found nothing gives none.
    if (Document::filled(s.document().list(kBack)) == 0) return {msg::kNoGoodsBack};
    if (Document::filled(s.document().list(kOut)) == 0) return {msg::kNoGoodsOut};
    return {};
}

Refusal SalesExchange::unknownName(Field f) const
{
    if (f == Field::Warehouse) return {msg::kUnknownInWarehouse, f};
    if (f == Field::Warehouse2) return {msg::kUnknownOutWarehouse, f};
    return SalesFamily::unknownName(f);
}

QString SalesExchange::listName(int list) const { return list == kBack ? msg::kGoodsBackList : msg::kGoodsOutList; }

Refusal SalesExchange::checkLine(const DocumentSession& s, const Line& l, int list, int row) const
{
    // Comes before the family's check, so a line with no quantity or no price is refused with its
    // list and side (换入 or 换出) named.
    if (money::quantity(l.shu) == 0 || money::price(l.jia) == 0)
        return {msg::exchangeLineZero(listName(list), QString::number(row + 1), l.name(),
                                      list == kBack ? QStringLiteral("换入") : QStringLiteral("换出")),
                Field::Lines, msg::kErrorCaption};
    return SalesFamily::checkLine(s, l, list, row);
}

bool SalesExchange::askAboutLine(DocumentSession& s, const Line& l, int list, int row)
{
    // Goods given out have no earlier sale to compare with, so they pass without a question.
    if (list != kBack)
        return true;
    // The nullptr leaves neverSold empty, which makes askSalesHistory skip that question.
    return askSalesHistory(s, l, list, row,
                           {nullptr, msg::exchangeNotSoldInStore, msg::exchangeAboveStoreSales, msg::exchangeNotBoughtByCustomer});
}

QList<StockNeed> SalesExchange::stockNeeds(const DocumentSession& s) const { return goodsOut(s, kOut, s.head().ckid2); }

Shortage SalesExchange::onShortage(const DocumentSession&, const StockNeed& n) const
{
    return {Shortage::Ask, msg::exchangeStockShort(QString::number(n.row + 1), n.name), prompt::kAsk};
}

bool SalesExchange::askBeforePosting(DocumentSession& s)
{
    const double agreed = money::amount(s.head().paid);
    // Tests the agreed difference, not the computed one: goods out at 100 against goods back at
    // 120 ask nothing if 10 was agreed, but do if -20 was.
    if (agreed == 0)
        return prompt::yes(msg::kDifferenceZero, msg::kAccountQuery);
    if (agreed < 0)
        return prompt::yes(msg::kDifferenceNegative, msg::kAccountQuery);
    return true;
}

Sql SalesExchange::lastPriceValue(DocumentSession& s)
{
    // Each source is one indexed row.
    const QString wholesale = QStringLiteral("(SELECT pifajia FROM dian.shangpin WHERE spid=:spid AND userid=:userid)");
    Sql sql;
    if (!s.head().partner.isEmpty()) {
        // A name that is no customer's prices from no customer's lines.
        const QString dwid = partnerIdValue(s, sql);
        // %1 is the wholesale query and %2 the customer's id, whatever their order in the text.
        // Prices paid by other customers are not consulted here.
        sql += QStringLiteral("COALESCE((SELECT jia FROM dian.djxiaoshou WHERE dwid=%2 AND spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), %1)").arg(wholesale, dwid);
    } else {
        // COALESCE moves on to the next source when one has no row or a NULL price; the highest
        // row id counts as the newest.
        sql += QStringLiteral("COALESCE((SELECT jia FROM dian.djlinshou WHERE spid=:spid AND userid=:userid "
                              "ORDER BY djlsid DESC LIMIT 1), (SELECT jia FROM dian.djxiaoshou WHERE spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), %1)").arg(wholesale);
    }
    return sql;
}

// Goods out at 300 and goods back at 220 give 80; with the two swapped the result is -80, so the
// sign has to be kept.
double SalesExchange::payableFromLines(const DocumentSession& s) const { return s.totalAmount(kOut) - s.totalAmount(kBack); }

QVariantMap SalesExchange::headerColumns(const DocumentSession& s) const
{
    return {{"cha1", money::amount(s.head().payable)}, {"cha2", money::amount(s.head().paid)}};
}

bool SalesExchange::beginPosting(Posting& p, QString* error)
{
    Header& h = p.s.head();
    // Replaces the family's beginPosting entirely, so no source sale is held here. The method goes
    // into the header because entry() later reads fsid from there.
    const QVariant first = p.conn.Scalar(Sql("SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid LIMIT 1"));
    h.payMethod = first.isValid() ? first.toString() : QStringLiteral("现金付款");
    return postingrows::paymentMethod(p.conn, h.payMethod, &h.fsid, error);
}

bool SalesExchange::postLine(Posting& p, const Line& l, int list, QString*)
{
    const Header& h = p.s.head();
    // Goods back enter ckid as a negative issue; goods out leave ckid2.
    if (list == kBack)
        issue(p, l, h.ckid, true);
    else
        issue(p, l, h.ckid2);
    return true;
}

bool SalesExchange::recordStatistics(Posting& p, const Line& l, int list, QString*)
{
    const Header& h = p.s.head();
    salesstats::Entry e = entry(p, l, list == kBack ? h.ckid : h.ckid2);
    // Each entry carries the whole agreed amount of the document, not a share for the line.
    e.received = money::amount(h.paid);
    if (list == kBack) {
        p.sales->returned(e);
        return true;
    }
    const stock::Change* c = p.stockChange(l);
    p.sales->sold(e, c ? c->average : 0);
    return true;
}

Performance SalesExchange::performance(const DocumentSession& s) const
{
    // 2 pieces out against 5 back count as -3, so an exchange can lower the handler's figures.
    return {s.totalQuantity(kOut) - s.totalQuantity(kBack), money::amount(s.head().payable)};
}

void SalesExchange::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    s.head().paid = storedAmount(rs.toDouble("cha2"));
    // Compared at two decimals so that floating-point noise does not count as an edit: 80 and 80
    // leave the paid amount following the computed one, 80 and 75 mark it as touched.
    s.m_bPaidTouched = money::round2(rs.toDouble("cha1")) != money::round2(rs.toDouble("cha2"));
}

void SalesExchange::afterPosting(DocumentSession& s)
{
    if (s.showCompletion)
        s.showCompletion(msg::kExchangePosted);
}
}
