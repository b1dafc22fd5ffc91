#include "documents/kinds/SalesReturn.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

#include <QSqlRecord>

namespace doc {

namespace {
// What the sales records know of a product: ever sold, sold in the store
// (and how much), bought by the customer.
struct History {
    bool sold = false, inStore = false, byCustomer = false;
    double storeQuantity = 0;
};

bool historyOf(CAdoConn& conn, qint64 spid, qint64 did, qint64 dwid, History* h)
{
    bool read = false;
    const bool ok = conn.ForEach(
        Sql("SELECT (SELECT count(*) FROM dian.spxs WHERE spid=:spid AND userid=:userid), "
            "(SELECT count(*) FROM dian.spxsdian WHERE spid=:spid AND did=:did AND userid=:userid), "
            "(SELECT shu FROM dian.spxsdian WHERE spid=:spid AND did=:did AND userid=:userid), "
            "(SELECT count(*) FROM (SELECT 1 FROM dian.spxsmingxi WHERE dwid=:dwid AND spid=:spid AND userid=:userid LIMIT 1) x) "
            "WHERE :userid=:userid")
            .bind("spid", spid).bind("did", did).bind("dwid", dwid),
        [&](const QSqlRecord& r) {
            h->sold = r.value(0).toLongLong() > 0;
            h->inStore = r.value(1).toLongLong() > 0;
            h->storeQuantity = money::round4(r.value(2).toDouble());
            h->byCustomer = r.value(3).toLongLong() > 0;
            read = true;
            return false;
        });
    return ok && read;
}
}

SalesReturn::SalesReturn()
    : CustomerDocument({QStringLiteral("fjine"), QStringLiteral("fjined"), QStringLiteral("应付金额"), QStringLiteral("已付金额"),
                        msg::kRefundPaidAboveDue})
{
}

bool SalesReturn::askAboutLine(DocumentSession& s, const Line& l, int list, int row)
{
    // Each product is asked about once, at its first line; the store's sold
    // quantity is compared with the product's lines added up, at the line
    // where they pass it.
    const QList<Line>& lines = s.document().list(list);
    bool first = true;
    double before = 0;
    for (int i = 0; i < row; ++i)
        if (lines[i].spid == l.spid) {
            first = false;
            before += money::quantity(lines[i].shu);
        }
    const double upTo = money::round4(before + money::quantity(l.shu));
    History h;
    if (!historyOf(s.conn(), l.spid, s.head().did, s.head().dwid, &h)) {
        prompt::info(s.conn().lastError());
        return false;
    }
    const QString n = QString::number(row + 1), name = l.name();
    const auto ask = [](const QString& text) { return prompt::yes(text, msg::kAccountQuery); };
    if (first && !h.sold && !ask(msg::returnNeverSold(n, name)))
        return false;
    if (!h.inStore) {
        if (first && !ask(msg::returnNotSoldInStore(n, s.head().store, name))) {
            if (s.focusField)
                s.focusField(Field::Store);
            return false;
        }
    } else if (upTo > h.storeQuantity && before <= h.storeQuantity
               && !ask(msg::returnAboveStoreSales(n, s.head().store, name))) {
        return false;
    }
    if (first && !h.byCustomer && !ask(msg::returnNotBoughtByCustomer(n, s.head().partner, name)))
        return false;
    return true;
}

bool SalesReturn::postLine(Posting& p, const Line& l, int, QString*)
{
    issue(p, l, p.s.head().ckid, true);
    return true;
}

bool SalesReturn::recordStatistics(Posting& p, const Line& l, int, QString* error)
{
    salesstats::Entry e = entry(p, l, p.s.head().ckid);
    e.received = money::amount(p.s.head().paid);
    return salesstats::recordReturned(p.conn, e, error);
}
}
