/*
 * Supplies the steps that sales documents share, from the starting price of a line to its stock
 * movement and statistics entry. For questions about returned goods, readSalesHistory collects the
 * answers for one store and customer, and askSalesHistory uses them line by line, reading a
 * product on its own when it finds none kept for it. In a posting, beginPosting has to come first,
 * because entry copies the payment method id from the header.
 */
#include "documents/kinds/SalesFamily.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/PostingRows.h"
#include "documents/kinds/SaleTakeOver.h"

#include <QSqlQuery>

namespace doc {

namespace {
// The history of each product of `spids` (a product that is not there has none).
bool historyOf(CAdoConn& conn, const QList<qint64>& spids, qint64 did, qint64 dwid, QHash<qint64, SalesFamily::History>* out)
{
    // Three parameters are kept back for did, dwid and userid, so a limit of 100 leaves 97
    // products a batch. qMax keeps the step at 1 or more; with a step of 0 the loop would never
    // end.
    const int per = qMax(1, conn.parameterLimit() - 3);
    for (qsizetype from = 0; from < spids.size(); from += per) {
        Sql sql;
        const QList<qint64> batch = spids.mid(from, per);
        const QString in = sql.bindList(QStringLiteral("s"), batch);
        sql += QStringLiteral(
                   "SELECT p.spid, (SELECT count(*) FROM dian.spxs x WHERE x.spid=p.spid AND x.userid=:userid), "
                   "(SELECT count(*) FROM dian.spxsdian d WHERE d.spid=p.spid AND d.did=:did AND d.userid=:userid), "
                   "(SELECT d.shu FROM dian.spxsdian d WHERE d.spid=p.spid AND d.did=:did AND d.userid=:userid), "
                   "CASE WHEN EXISTS (SELECT 1 FROM dian.spxsmingxi m WHERE m.dwid=:dwid AND m.spid=p.spid AND m.userid=:userid) "
                   "THEN 1 ELSE 0 END FROM dian.shangpin p WHERE p.userid=:userid AND p.spid IN (%1)")
                   .arg(in);
        sql.bind("did", did).bind("dwid", dwid);
        // Gives each requested product an empty history first, so one without a row in shangpin
        // still has an entry and reads as never sold.
        for (const qint64 spid : batch)
            out->insert(spid, {});
        const bool ok = conn.Read(sql, [out](QSqlQuery& q) {
            while (q.next()) {
                SalesFamily::History& h = (*out)[q.value(0).toLongLong()];
                h.sold = q.value(1).toLongLong() > 0;
                h.inStore = q.value(2).toLongLong() > 0;
                // A store without a row for the product yields NULL, which reads as 0.
                h.storeQuantity = money::round4(q.value(3).toDouble());
                h.byCustomer = q.value(4).toLongLong() > 0;
            }
        });
        if (!ok)
            return false;
    }
    return true;
}

const char* const kWholesale = "(SELECT pifajia FROM dian.shangpin WHERE spid=:spid AND userid=:userid)";
}

Sql SalesFamily::lastPriceValue(DocumentSession& s)
{
    // Each source is one indexed row.
    Sql sql;
    // An imported order outranks 自动记忆价格, whatever that option says.
    if (!s.m_strOrderNumber.isEmpty()) {
        // Where the order lists a product twice, say at 10 and then at 9, the row with the lower
        // id wins and the price is 10.
        sql += QStringLiteral("COALESCE((SELECT jia FROM dian.djdingdan WHERE bianhao=:lp_o AND spid=:spid AND userid=:userid "
                              "ORDER BY djddid LIMIT 1), %1)").arg(QLatin1String(kWholesale));
        sql.bind("lp_o", s.m_strOrderNumber);
    } else if (s.option(QStringLiteral("自动记忆价格"))) {
        // A name that is no customer's prices from no customer's lines.
        const QString dwid = partnerIdValue(s, sql);
        sql += QStringLiteral("COALESCE((SELECT jia FROM dian.djxiaoshou WHERE dwid=%2 AND spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), (SELECT jia FROM dian.djxiaoshou WHERE spid=:spid AND userid=:userid "
                              "ORDER BY djxsid DESC LIMIT 1), %1)").arg(QLatin1String(kWholesale), dwid);
    } else {
        sql += QLatin1String(kWholesale);
    }
    return sql;
}

bool SalesFamily::beginPosting(Posting& p, QString* error)
{
    // A sale that cannot be held ends the posting before the payment method is touched.
    if (!holdTakenFrom(p, error, holdsSaleAlone()))
        return false;
    // An fsid of 0 means the method was not found beforehand; only then does paymentMethod run,
    // and its result decides whether the posting goes on.
    Header& h = p.s.head();
    // Found before the unit: no statement of its own.
    if ((h.fsid = p.s.payMethodFound(h.payMethod.trimmed())) != 0)
        return true;
    return postingrows::paymentMethod(p.conn, h.payMethod, &h.fsid, error);
}

QList<StockNeed> SalesFamily::goodsOut(const DocumentSession& s, int list, qint64 ckid)
{
    QList<StockNeed> out;
    const QList<Line>& lines = s.document().list(list);
    // Lines that are no products are skipped, yet i stays the position in the list, so messages
    // name the right row. Two lines of 3 and 4 of one product stay two needs and are not summed to
    // 7 here.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isProduct())
            out.append({lines[i].spid, ckid, money::quantity(lines[i].shu), list, i, lines[i].name()});
    return out;
}

void SalesFamily::issue(Posting& p, const Line& l, qint64 ckid, bool back)
{
    stock::Movement m = p.movement(l, ckid);
    // A return of 5 is issued as -5, while its movement row shows 5 under `in`: the sign belongs
    // to the stock change, the column to the row.
    const double q = money::quantity(l.shu);
    (back ? m.in : m.out) = q;
    // The stock change has to exist before its movement is recorded. noteStock ties it to the
    // line, so that stockChange can later give the statistics the average cost.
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

bool SalesFamily::readSalesHistory(DocumentSession& s)
{
    const Header& h = s.head();
    QList<qint64> spids;
    // Goes through both lists and takes each product once, however many lines carry it.
    for (int list = 0; list < 2; ++list)
        for (const Line& l : s.document().list(list))
            if (l.isFilled() && l.isProduct() && !spids.contains(l.spid))
                spids << l.spid;
    m_history.clear();
    m_historyDid = h.did;
    m_historyDwid = h.dwid;
    if (historyOf(s.conn(), spids, h.did, h.dwid, &m_history))
        return true;
    // Earlier batches may already have filled part of the map; dropping them keeps a failed read
    // from passing as a complete one.
    m_history.clear();
    prompt::error(s.conn().lastError());
    return false;
}

bool SalesFamily::askSalesHistory(DocumentSession& s, const Line& l, int list, int row, const HistoryTexts& texts)
{
    const QList<Line>& lines = s.document().list(list);
    // Only earlier rows of the same list count: `first` stays true if none has this product, and
    // `before` is their total quantity.
    bool first = true;
    double before = 0;
    for (int i = 0; i < row; ++i)
        if (lines[i].spid == l.spid) {
            first = false;
            before += money::quantity(lines[i].shu);
        }
    // With 5 sold in the store and lines of 3, 2 and 1, the running totals are 3, 5 and 6, so the
    // question comes at the third line; a fourth starts at 6, already above 5, and is not asked
    // about. Rounding keeps 0.1 + 0.2 from exceeding 0.3.
    const double upTo = money::round4(before + money::quantity(l.shu));
    const Header& h = s.head();
    // Read with the other lines where readSalesHistory ran for this store and customer.
    if (!m_history.contains(l.spid) || m_historyDid != h.did || m_historyDwid != h.dwid) {
        QHash<qint64, History> one;
        if (!historyOf(s.conn(), {l.spid}, h.did, h.dwid, &one)) {
            prompt::error(s.conn().lastError());
            return false;
        }
        m_history.insert(l.spid, one.value(l.spid));
        m_historyDid = h.did;
        m_historyDwid = h.dwid;
    }
    const History known = m_history.value(l.spid);
    const QString n = QString::number(row + 1), name = l.name();
    const auto ask = [](const QString& text) { return prompt::yes(text, msg::kAccountQuery); };
    // The prompt stands last in the condition, so it opens only when the question applies.
    if (first && texts.neverSold && !known.sold && !ask(texts.neverSold(n, name)))
        return false;
    // A product never sold in the store gets this question in place of the quantity one, which
    // would have nothing to compare with.
    if (!known.inStore) {
        if (first && !ask(texts.notInStore(n, h.store, name))) {
            if (s.focusField)
                s.focusField(Field::Store);
            return false;
        }
    } else if (upTo > known.storeQuantity && before <= known.storeQuantity && !ask(texts.aboveStore(n, h.store, name))) {
        return false;
    }
    // A dwid of 0 names no customer, so there are no purchases to check.
    if (first && h.dwid != 0 && !known.byCustomer && !ask(texts.notBought(n, h.partner, name)))
        return false;
    return true;
}
}
