#include "documents/kinds/CustomerDocument.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

#include <cmath>

namespace doc {

Refusal CustomerDocument::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillCustomer, Field::Partner};
    if (h.store.isEmpty()) return {msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {msg::kFillSaleHandler, Field::Handler};
    // The return names its receiving warehouse so too.
    if (h.warehouse.isEmpty()) return {msg::kFillOutWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

Refusal CustomerDocument::checkLine(const DocumentSession& s, const Line& l, int list, int row) const
{
    if (money::quantity(l.shu) == 0)
        return {msg::lineSaleQuantityZero(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    return KindBehaviour::checkLine(s, l, list, row);
}

Refusal CustomerDocument::checkAmounts(const DocumentSession& s) const
{
    // The settled amount may equal the booked one, never exceed it.
    if (money::amount(s.head().payable) < money::amount(s.head().paid))
        return {m_amounts.settledAboveText, Field::Paid};
    return {};
}

QVariantMap CustomerDocument::lineColumns(const DocumentSession& s, const Line& l, int) const
{
    // Every line carries the document's two amounts; the discount is a whole percent.
    return {{m_amounts.booked, money::amount(s.head().payable)},
            {m_amounts.settled, money::amount(s.head().paid)},
            {"zhekou", std::trunc(money::parse(l.zhekou))}};
}

void CustomerDocument::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    s.head().paid = money::fmt(rs.toDouble(m_amounts.settled));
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

Sql CustomerDocument::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // The print table's columns are the lines' own names (its key, the two
    // amounts). Lines whose customer, store, warehouse, employee or product
    // is gone still print, with an empty name.
    const LineTable* t = s.kind().table(0);
    const RowFilter rows = documentRows(s.kind(), t->table, number, state, QStringLiteral("a"));
    Sql q = rows.where(QStringLiteral(
        "SELECT a.%1, a.bianhao, b.danwei AS dw_danwei, b.dizhi AS dw_dizhi, b.tel AS dw_tel, b.fax AS dw_fax, "
        "b.youbian AS dw_youbian, b.lianxiren AS dw_lianxiren, g.ming AS dian_ming, h.ming AS jingshou, e.cangku, "
        "c.spming AS sp_spming, c.bianma AS sp_bianma, c.huohao AS sp_huohao, c.guige AS sp_guige, d.quan AS sp_quan, "
        "c.fguige AS sp_fguige, c.danwei AS sp_danwei, c.chandi AS sp_chandi, c.linshou AS sp_linshou, "
        "c.zhekou AS sp_zhekou, c.chengjiao AS sp_chengjiao, c.huiyuanjia AS sp_huiyuanjia, c.pifajia AS sp_pifajia, "
        "a.shu, a.zhekou, a.jia, a.jine, a.%3, a.%4, a.ldshijian, k.ming AS ldming, a.shijian, "
        "a.beizhu AS beizhu1, :memo AS beizhu2, :fangshi AS fangshi "
        "FROM dian.%2 a LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
        "LEFT JOIN dian.shangpin c ON c.spid=a.spid AND c.userid=a.userid "
        "LEFT JOIN dian.lei d ON d.leiid=c.leiid AND d.userid=c.userid "
        "LEFT JOIN dian.cangku e ON e.ckid=a.ckid AND e.userid=a.userid "
        "LEFT JOIN dian.dian g ON g.did=a.did AND g.userid=a.userid "
        "LEFT JOIN dian.yuangong h ON h.ygid=a.ygid1 AND h.userid=a.userid "
        "LEFT JOIN dian.yuangong k ON k.ygid=a.ygid2 AND k.userid=a.userid")
                           .arg(t->key, t->table, m_amounts.booked, m_amounts.settled));
    q += QStringLiteral(" ORDER BY a.") + t->key;
    return q.bind("memo", s.m_strMemoCopy).bind("fangshi", s.head().payMethod);
}
}
