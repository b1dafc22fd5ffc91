/*
 * Takes returned goods into the header's warehouse as negative issues and lowers the sales
 * statistics line by line, after asking about goods the sales history does not bear out. The
 * reference to the source sale travels in the header's extras: lineColumns copies it to each
 * line's row and headerFromRow restores it.
 */
#include "documents/kinds/SalesReturn.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

SalesReturn::SalesReturn()
    : CustomerDocument({QStringLiteral("fjine"), QStringLiteral("fjined"), QStringLiteral("应付金额"), QStringLiteral("已付金额"),
                        msg::kRefundPaidAboveDue})
{
}

bool SalesReturn::askAboutLine(DocumentSession& s, const Line& l, int list, int row)
{
    // Passes all four texts, so unlike the exchange it also asks about products never sold at all.
    return askSalesHistory(s, l, list, row,
                           {msg::returnNeverSold, msg::returnNotSoldInStore, msg::returnAboveStoreSales, msg::returnNotBoughtByCustomer});
}

bool SalesReturn::postLine(Posting& p, const Line& l, int, QString*)
{
    issue(p, l, p.s.head().ckid, true);
    return true;
}

bool SalesReturn::recordStatistics(Posting& p, const Line& l, int, QString*)
{
    salesstats::Entry e = entry(p, l, p.s.head().ckid);
    e.received = money::amount(p.s.head().paid);
    p.sales->returned(e);
    return true;
}

QVariantMap SalesReturn::lineColumns(const DocumentSession& s, const Line& l, int list) const
{
    QVariantMap row = CustomerDocument::lineColumns(s, l, list);
    // Without a source sale this stores an empty text.
    row.insert(kTakenFrom, s.head().extra.value(kTakenFrom).toString());
    return row;
}

void SalesReturn::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    CustomerDocument::headerFromRow(s, rs);
    // A row read without this column leaves the header's reference as it was.
    if (rs.columnIndex(kTakenFrom) >= 0)
        s.head().extra.insert(kTakenFrom, rs.GetCollect(kTakenFrom));
}
}
