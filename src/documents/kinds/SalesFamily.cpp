#include "documents/kinds/SalesFamily.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/PostingRows.h"

namespace doc {

namespace {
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
}
