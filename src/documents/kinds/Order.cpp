#include "documents/kinds/Order.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

namespace doc {

namespace {
// The stored order the form was read from: its header key, so that a save
// can tell whether another computer has saved it since.
const QString kLoadedKey = QStringLiteral("ddid");

bool isSales(const DocKind& k) { return &k == &salesOrder(); }
QString dateText(const DocumentSession& s) { return s.head().date.toString(dialect::kDateFormat); }
}

const DocKind& purchaseOrder() { return *kindByName(QStringLiteral("进货订单")); }
const DocKind& salesOrder() { return *kindByName(QStringLiteral("销售订单")); }

Order& orderBehaviour()
{
    static Order b;
    return b;
}

Refusal Order::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillPartner, Field::Partner};
    if (h.handler.isEmpty()) return {msg::kFillHandler, Field::Handler};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    if (h.warehouse.isEmpty()) return {kFillOrderWarehouse, Field::Warehouse};
    return {};
}

Refusal Order::checkLine(const DocumentSession&, const Line& l, int, int row) const
{
    if (money::quantity(l.shu) == 0 || money::price(l.jia) == 0)
        return {orderLineZero(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    return {};
}

Refusal Order::checkAmounts(const DocumentSession& s) const
{
    // Asked again under the lock inside the unit; here so that nothing starts.
    if (!s.rewrites())
        return {};
    DocumentSession& self = const_cast<DocumentSession&>(s);
    const QVariant done = self.conn().Scalar(Sql("SELECT wancheng FROM dian.dingdan WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                                 .bind("b", s.m_strOpenNumber).bind("lei", s.kind().name));
    if (done.toString() == kOrderDone)
        return {kOrderCompleted, Field::None, msg::kErrorCaption};
    return {};
}

Sql Order::lastPriceValue(DocumentSession& s)
{
    // The newest order line of the kind, whatever its partner or state;
    // else the opening stock's price (purchase) or the wholesale price (sales).
    const QString fallback =
        isSales(s.kind()) ? QStringLiteral("(SELECT pifajia FROM dian.shangpin WHERE spid=:spid AND userid=:userid)")
                          : QStringLiteral("(SELECT jia FROM dian.qckucun WHERE spid=:spid AND userid=:userid ORDER BY qckcid DESC LIMIT 1)");
    if (!s.option(QStringLiteral("自动记忆价格")))
        return Sql(fallback);
    return Sql(QStringLiteral("COALESCE((SELECT jia FROM dian.djdingdan WHERE spid=:spid AND lei=:lp_lei AND userid=:userid "
                              "ORDER BY djddid DESC LIMIT 1), %1)")
                   .arg(fallback))
        .bind("lp_lei", s.kind().name);
}

QVariantMap Order::lineColumns(const DocumentSession& s, const Line&, int) const
{
    // Every line carries the whole order's amount.
    return {{"yfu", money::amount(s.head().payable)}, {"shijian", dateText(s)}, {"wancheng", kOrderOpen}};
}

QVariantMap Order::headerColumns(const DocumentSession& s) const
{
    return {{"shijian", dateText(s)}, {"wancheng", kOrderOpen}};
}

bool Order::beginPosting(Posting& p, QString* error)
{
    if (!p.s.rewrites())
        return true;
    // The stored order, locked: still the one that was read and still open.
    const CRecordset rs = p.conn.GetRecordSet(
        Sql("UPDATE dian.dingdan SET wancheng=wancheng WHERE bianhao=:b AND lei=:lei AND userid=:userid RETURNING ddid, wancheng")
            .bind("b", p.s.m_strOpenNumber).bind("lei", p.s.kind().name));
    if (!rs.IsOpen()) {
        *error = p.conn.lastError();
        return false;
    }
    if (rs.IsEOF()) {
        *error = p.s.kind().notFoundText;
        return false;
    }
    if (rs.GetCollect("wancheng") == kOrderDone) {
        *error = kOrderCompleted;
        p.s.setUnitRefusalCaption(msg::kErrorCaption);
        return false;
    }
    if (rs.toInt("ddid") != p.s.head().extra.value(kLoadedKey).toLongLong()) {
        *error = p.s.kind().numberTakenText;
        return false;
    }
    // Written again under the same number: a new header key, so browsing
    // follows the order of the last save.
    return deleteDocumentRows(p.conn, p.s.kind(), p.s.m_strOpenNumber, kPosted, error);
}

void Order::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    Header& h = s.head();
    if (rs.columnIndex(kLoadedKey) >= 0)
        h.extra.insert(kLoadedKey, rs.toInt(kLoadedKey));
    if (rs.columnIndex(QStringLiteral("shijian")) >= 0)
        h.date = QDate::fromString(dialect::dateText(rs.value("shijian")), dialect::kDateFormat);
    // The header row keeps no clerk: the first line does.
    if (rs.columnIndex(QStringLiteral("ygid2")) < 0) {
        h.clerkYgid = s.conn().Scalar(Sql("SELECT ygid2 FROM dian.djdingdan WHERE bianhao=:b AND lei=:lei AND userid=:userid "
                                          "ORDER BY djddid LIMIT 1")
                                          .bind("b", rs.GetCollect("bianhao")).bind("lei", s.kind().name)).toLongLong();
        h.clerk = s.employeeName(h.clerkYgid);
    }
}

Sql Order::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // Outer joins: a line whose product, partner or warehouse is gone still
    // prints, its names empty.
    const RowFilter rows = documentRows(s.kind(), QStringLiteral("djdingdan"), number, state, QStringLiteral("a"));
    Sql q = rows.where(
        QStringLiteral("SELECT a.djddid, a.bianhao, a.lei, %1, %2, e.cangku, %3, a.shu, a.jia, a.jine, a.yfu, a.shijian, %4, "
                       "a.beizhu AS beizhu1, :memo AS beizhu2 FROM dian.djdingdan a "
                       "LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                       "LEFT JOIN dian.shangpin c ON c.spid=a.spid AND c.userid=a.userid "
                       "LEFT JOIN dian.lei d ON d.leiid=c.leiid AND d.userid=c.userid "
                       "LEFT JOIN dian.cangku e ON e.ckid=a.ckid AND e.userid=a.userid")
            .arg(partnerPrintColumns(QStringLiteral("b")), printName("yuangong", "ming", "ygid", "ygid1", "jingshou"),
                 kProductPrintColumns, printName("yuangong", "ming", "ygid", "ygid2", "ldming")));
    q += QStringLiteral(" ORDER BY a.djddid");
    return q.bind("memo", s.m_strMemoCopy);
}
}
