/*
 * Takes a sale's goods out of the header's warehouse line by line, then reports each line to the
 * sales statistics with the average cost found in its stock change. postLine therefore has to run
 * before recordStatistics for the same line. A shortage leads to a question, not a refusal.
 */
#include "documents/kinds/SalesDocument.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/SaleNotices.h"

namespace doc {

SalesDocument::SalesDocument()
    : CustomerDocument({QStringLiteral("sjine"), QStringLiteral("sjined"), QStringLiteral("应收金额"), QStringLiteral("已收金额"),
                        msg::kReceivedAboveReceivable})
{
}

QList<StockNeed> SalesDocument::stockNeeds(const DocumentSession& s) const { return goodsOut(s, 0, s.head().ckid); }

Shortage SalesDocument::onShortage(const DocumentSession&, const StockNeed& n) const
{
    return {Shortage::Ask, msg::saleStockShort(QString::number(n.row + 1), n.name), prompt::kAsk};
}

bool SalesDocument::postLine(Posting& p, const Line& l, int, QString*)
{
    issue(p, l, p.s.head().ckid);
    return true;
}

bool SalesDocument::recordStatistics(Posting& p, const Line& l, int, QString*)
{
    salesstats::Entry e = entry(p, l, p.s.head().ckid);
    e.received = money::amount(p.s.head().paid);
    const stock::Change* c = p.stockChange(l);
    // With no stock change noted for the line, its cost goes in as 0.
    p.sales->sold(e, c ? c->average : 0);
    return true;
}

void SalesDocument::notify(DocumentSession& s)
{
    // A dwid of 0 means no customer id, so there is nobody to notify.
    if (s.option(QStringLiteral("销售发送短信")) && s.head().dwid != 0)
        notices::toCustomer(s.conn(), s.m_strPostingNumber, s.head().dwid);
}
}
