#include "documents/kinds/SalesDocument.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

#include <cmath>

namespace doc {

Refusal SalesDocument::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillCustomer, Field::Partner};
    if (h.store.isEmpty()) return {msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {msg::kFillSaleHandler, Field::Handler};
    if (h.warehouse.isEmpty()) return {msg::kFillOutWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

Refusal SalesDocument::checkLine(const DocumentSession& s, const Line& l, int list, int row) const
{
    if (money::quantity(l.shu) == 0)
        return {msg::lineSaleQuantityZero(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    return KindBehaviour::checkLine(s, l, list, row);
}

QList<StockNeed> SalesDocument::stockNeeds(const DocumentSession& s) const { return goodsOut(s, 0, s.head().ckid); }

Shortage SalesDocument::onShortage(const DocumentSession&, const StockNeed& n) const
{
    return {Shortage::Ask, msg::saleStockShort(QString::number(n.row + 1), n.name), prompt::kAsk};
}

Refusal SalesDocument::checkAmounts(const DocumentSession& s) const
{
    // Received may equal the receivable, never exceed it.
    if (money::amount(s.head().payable) < money::amount(s.head().paid))
        return {msg::kReceivedAboveReceivable, Field::Paid};
    return {};
}

QVariantMap SalesDocument::lineColumns(const DocumentSession& s, const Line& l, int) const
{
    // Every line carries the document's receivable and received amounts; the discount is a whole percent.
    return {{"sjine", money::amount(s.head().payable)},
            {"sjined", money::amount(s.head().paid)},
            {"zhekou", std::trunc(money::parse(l.zhekou))}};
}

bool SalesDocument::postLine(Posting& p, const Line& l, int, QString*)
{
    issue(p, l, p.s.head().ckid);
    return true;
}

bool SalesDocument::recordStatistics(Posting& p, const Line& l, int, QString* error)
{
    salesstats::Entry e = entry(p, l, p.s.head().ckid);
    e.received = money::amount(p.s.head().paid);
    const stock::Change* c = p.stockChange(l);
    return salesstats::recordSold(p.conn, e, c ? c->average : 0, error);
}

void SalesDocument::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    s.head().paid = money::fmt(rs.toDouble("sjined"));
    if (!s.isReadOnly())
        return;
    const QString method = s.conn()
                               .Scalar(Sql("SELECT f.fangshi FROM dian.spxsmingxi m JOIN dian.spxsfangshi f ON f.fsid=m.fsid "
                                           "AND f.userid=m.userid WHERE m.bianhao=:b AND m.lei=:lei AND m.userid=:userid "
                                           "ORDER BY m.xsmxid LIMIT 1")
                                           .bind("b", rs.GetCollect("bianhao"))
                                           .bind("lei", s.kind().name))
                               .toString();
    if (!method.isEmpty())
        s.head().payMethod = method;
}

Sql SalesDocument::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // Lines whose customer, store, warehouse, employee or product is gone still print, with an empty name.
    const RowFilter rows = documentRows(s.kind(), QStringLiteral("djxiaoshou"), number, state, QStringLiteral("a"));
    Sql q = rows.where(QStringLiteral(
        "SELECT a.djxsid, a.bianhao, b.danwei AS dw_danwei, b.dizhi AS dw_dizhi, b.tel AS dw_tel, b.fax AS dw_fax, "
        "b.youbian AS dw_youbian, b.lianxiren AS dw_lianxiren, g.ming AS dian_ming, h.ming AS jingshou, e.cangku, "
        "c.spming AS sp_spming, c.bianma AS sp_bianma, c.huohao AS sp_huohao, c.guige AS sp_guige, d.quan AS sp_quan, "
        "c.fguige AS sp_fguige, c.danwei AS sp_danwei, c.chandi AS sp_chandi, c.linshou AS sp_linshou, "
        "c.zhekou AS sp_zhekou, c.chengjiao AS sp_chengjiao, c.huiyuanjia AS sp_huiyuanjia, c.pifajia AS sp_pifajia, "
        "a.shu, a.zhekou, a.jia, a.jine, a.sjine, a.sjined, a.ldshijian, k.ming AS ldming, a.shijian, "
        "a.beizhu AS beizhu1, :memo AS beizhu2, :fangshi AS fangshi "
        "FROM dian.djxiaoshou a LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
        "LEFT JOIN dian.shangpin c ON c.spid=a.spid AND c.userid=a.userid "
        "LEFT JOIN dian.lei d ON d.leiid=c.leiid AND d.userid=c.userid "
        "LEFT JOIN dian.cangku e ON e.ckid=a.ckid AND e.userid=a.userid "
        "LEFT JOIN dian.dian g ON g.did=a.did AND g.userid=a.userid "
        "LEFT JOIN dian.yuangong h ON h.ygid=a.ygid1 AND h.userid=a.userid "
        "LEFT JOIN dian.yuangong k ON k.ygid=a.ygid2 AND k.userid=a.userid"));
    q += QStringLiteral(" ORDER BY a.djxsid");
    return q.bind("memo", s.m_strMemoCopy).bind("fangshi", s.head().payMethod);
}
}
