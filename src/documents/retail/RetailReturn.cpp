#include "documents/retail/RetailReturn.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"

namespace retail {

namespace {
CounterRules returnRules()
{
    CounterRules r{msg::kFillInWarehouse, &msg::returnQuantityZero, msg::kPaidShort, msg::kEditReturnPrice,
                   QStringLiteral("sfjine"), QStringLiteral("fkjine")};
    r.goodsOut = false;
    r.memberByAnyText = false;
    r.keepsAndCards = false;
    r.roundsNewLine = false;
    r.amountAboveTotal = msg::kPaidAboveTotal;
    return r;
}

// The member a posted counter sale credited and the points it earned
// (nullopt when it kept none); false on a read error.
struct SaleCredit {
    qint64 hyid = 0;
    std::optional<qint64> points;
};
bool saleCredit(CAdoConn& conn, const QString& sale, SaleCredit* out)
{
    *out = {};
    if (sale.isEmpty())
        return true;
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT MAX(hyid) AS hyid, MAX(jifen) AS jifen FROM dian.djlinshou WHERE bianhao=:s AND guozang=:posted AND userid=:userid")
            .bind("s", sale)
            .bind("posted", doc::kPosted));
    if (!rs.IsOpen())
        return false;
    if (!rs.IsEOF()) {
        out->hyid = rs.value("hyid").toLongLong();
        if (!rs.value("jifen").isNull())
            out->points = rs.value("jifen").toLongLong();
    }
    return true;
}

// What return `number` may take back of the points `earned` by `sale` from
// member `hyid`: less what the sale's other posted returns took; and
// whether, with this return's lines, every product of the sale has come
// back in full.
bool readShare(CAdoConn& conn, const QString& sale, const QString& number, qint64 hyid, qint64 earned, members::SaleShare* share)
{
    const QVariant taken = conn.Scalar(
        Sql("SELECT COALESCE(SUM(t.j), 0) FROM (SELECT MAX(jifen) AS j FROM dian.djlinshoutui WHERE yuandan=:s AND hyid=:id "
            "AND guozang=:posted AND bianhao<>:b AND userid=:userid GROUP BY bianhao) t")
            .bind("s", sale)
            .bind("id", hyid)
            .bind("posted", doc::kPosted)
            .bind("b", number));
    const QVariant open = conn.Scalar(
        Sql("SELECT count(*) FROM (SELECT userid, spid, SUM(shu) AS sold FROM dian.djlinshou WHERE bianhao=:s AND guozang=:posted "
            "AND userid=:userid GROUP BY userid, spid) a LEFT JOIN (SELECT userid, spid, SUM(shu) AS back FROM dian.djlinshoutui "
            "WHERE yuandan=:s AND guozang=:posted AND userid=:userid GROUP BY userid, spid) b ON b.userid=a.userid AND b.spid=a.spid "
            "WHERE COALESCE(b.back, 0) < a.sold - 0.00001")
            .bind("s", sale)
            .bind("posted", doc::kPosted));
    if (!taken.isValid() || !open.isValid())
        return false;
    share->pointsLeft = earned - taken.toLongLong();
    share->completes = open.toLongLong() == 0;
    return true;
}
}

RetailReturn::RetailReturn() : RetailSale(returnRules()) {}

bool RetailReturn::askAboutLine(doc::DocumentSession& s, const doc::Line& l, int list, int row)
{
    // A line given away (deal price 0) is not compared with the sales.
    if (money::quantity(l.shu) == 0 || money::price(l.jia) == 0)
        return true;
    return askSalesHistory(s, l, list, row, {doc::msg::returnNeverSold, doc::msg::returnNotSoldInStore, doc::msg::returnAboveStoreSales, {}});
}

bool RetailReturn::takesVoidCard(doc::DocumentSession& s, qint64 hyid) const
{
    SaleCredit sale;
    return saleCredit(s.conn(), s.head().extra.value(doc::kTakenFrom).toString(), &sale) && sale.hyid != 0 && sale.hyid == hyid;
}

bool RetailReturn::changeMember(doc::Posting& p, members::Credit* credit, QString* error)
{
    const doc::Header& h = p.s.head();
    const double amount = money::amount(h.paid);
    const QString from = h.extra.value(doc::kTakenFrom).toString();
    SaleCredit sale;
    if (!saleCredit(p.conn, from, &sale)) {
        *error = p.conn.lastError();
        return false;
    }
    // Another member than the sale's: by the card type's rate, a valid card only.
    if (sale.hyid == 0 || sale.hyid != h.hyid)
        return members::takeBack(p.conn, h.hyid, amount, credit, error);
    // The member's row first, then what the sale's other returns took.
    members::SaleShare share;
    if (!members::holdMember(p.conn, h.hyid, error))
        return false;
    if (sale.points && !readShare(p.conn, from, p.number, h.hyid, *sale.points, &share)) {
        *error = p.conn.lastError();
        return false;
    }
    return members::takeBackShare(p.conn, h.hyid, amount, share, credit, error);
}
}
