#include "documents/kinds/SalesFamily.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/PostingRows.h"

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

const char* const kWholesale = "(SELECT pifajia FROM dian.shangpin WHERE spid=:spid AND userid=:userid)";
}

double SalesFamily::lastPrice(DocumentSession& s, qint64 spid)
{
    // One statement; each source is one indexed row.
    Sql sql;
    if (!s.m_strOrderNumber.isEmpty()) {
        sql += QStringLiteral("SELECT COALESCE((SELECT jia FROM dian.djdingdan WHERE bianhao=:o AND spid=:spid AND userid=:userid "
                              "ORDER BY djddid LIMIT 1), %1)").arg(QLatin1String(kWholesale));
        sql.bind("o", s.m_strOrderNumber);
    } else if (s.option(QStringLiteral("自动记忆价格"))) {
        // A name that is no customer's prices from no customer's lines.
        const qint64 dwid = s.partnerId(s.head().partner);
        sql += QStringLiteral("SELECT COALESCE((SELECT jia FROM dian.djxiaoshou WHERE dwid=:dwid AND spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), (SELECT jia FROM dian.djxiaoshou WHERE spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), %1)").arg(QLatin1String(kWholesale));
        sql.bind("dwid", dwid ? dwid : -1);
    } else {
        sql += QStringLiteral("SELECT ") + QLatin1String(kWholesale);
    }
    return s.conn().Scalar(sql.bind("spid", spid)).toDouble();
}

bool SalesFamily::beginPosting(Posting& p, QString* error)
{
    Header& h = p.s.head();
    return postingrows::paymentMethod(p.conn, h.payMethod, &h.fsid, error);
}

QList<StockNeed> SalesFamily::goodsOut(const DocumentSession& s, int list, qint64 ckid)
{
    QList<StockNeed> out;
    const QList<Line>& lines = s.document().list(list);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isProduct())
            out.append({lines[i].spid, ckid, money::quantity(lines[i].shu), list, i, lines[i].name()});
    return out;
}

void SalesFamily::issue(Posting& p, const Line& l, qint64 ckid, bool back)
{
    stock::Movement m = p.movement(l, ckid);
    const double q = money::quantity(l.shu);
    (back ? m.in : m.out) = q;
    p.stock->record(p.noteStock(l, p.stock->issue(l.spid, ckid, back ? -q : q, m.price)), m);
}

salesstats::Entry SalesFamily::entry(const Posting& p, const Line& l, qint64 ckid)
{
    const Header& h = p.s.head();
    salesstats::Entry e;
    e.kind = p.s.kind().name;
    e.number = p.number;
    e.time = p.time;
    e.spid = l.spid;
    e.did = h.did;
    e.ygid = h.handlerYgid;
    e.ckid = ckid;
    e.dwid = h.dwid;
    e.hyid = h.hyid;
    e.fsid = h.fsid;
    e.quantity = money::quantity(l.shu);
    e.price = money::price(l.jia);
    e.amount = money::amount(l.jine);
    e.memo = h.memo;
    return e;
}

bool SalesFamily::askSalesHistory(DocumentSession& s, const Line& l, int list, int row, const HistoryTexts& texts)
{
    const QList<Line>& lines = s.document().list(list);
    bool first = true;
    double before = 0;
    for (int i = 0; i < row; ++i)
        if (lines[i].spid == l.spid) {
            first = false;
            before += money::quantity(lines[i].shu);
        }
    const double upTo = money::round4(before + money::quantity(l.shu));
    const Header& h = s.head();
    History known;
    if (!historyOf(s.conn(), l.spid, h.did, h.dwid, &known)) {
        prompt::error(s.conn().lastError());
        return false;
    }
    const QString n = QString::number(row + 1), name = l.name();
    const auto ask = [](const QString& text) { return prompt::yes(text, msg::kAccountQuery); };
    if (first && texts.neverSold && !known.sold && !ask(texts.neverSold(n, name)))
        return false;
    if (!known.inStore) {
        if (first && !ask(texts.notInStore(n, h.store, name))) {
            if (s.focusField)
                s.focusField(Field::Store);
            return false;
        }
    } else if (upTo > known.storeQuantity && before <= known.storeQuantity && !ask(texts.aboveStore(n, h.store, name))) {
        return false;
    }
    if (first && h.dwid != 0 && !known.byCustomer && !ask(texts.notBought(n, h.partner, name)))
        return false;
    return true;
}
}
