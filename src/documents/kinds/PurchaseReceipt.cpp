/*
 * Posts purchase receipts and purchase returns with one behaviour, goodsLeave() choosing the
 * direction, and adds a quick purchase that needs no document form. For each line postLine changes
 * the stock value first and then records the movement. postQuickPurchase fills a DocumentSession
 * from a few texts, runs checkEntries and then PostDocument, so it books through the same
 * behaviour. addEmptyStock covers the product whose first purchase is not booked.
 */
#include "documents/kinds/PurchaseReceipt.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/StockLedger.h"

namespace doc {

Refusal PurchaseReceipt::checkRequired(const DocumentSession& s) const
{
    // The first empty field in this order is the one reported.
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillPartner, Field::Partner};
    if (h.handler.isEmpty()) return {msg::kFillHandler, Field::Handler};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    if (h.warehouse.isEmpty()) return {msg::kFillWarehouse, Field::Warehouse};
    return {};
}

PurchaseReceipt& purchaseBehaviour()
{
    static PurchaseReceipt b;
    return b;
}

Refusal PurchaseReceipt::checkAmounts(const DocumentSession& s) const
{
    // Paid (or received) may equal the amount due, never exceed it.
    if (money::amount(s.head().payable) < money::amount(s.head().paid))
        return {goodsLeave(s) ? msg::kReceivedAboveDue : msg::kPaidAbovePayable, Field::Paid};
    return {};
}

QString PurchaseReceipt::bookedCaption(const DocumentSession& s) const
{
    // On a return the supplier owes the money, so the caption turns from payable to receivable;
    // settledCaption follows the same rule.
    return goodsLeave(s) ? QStringLiteral("应收金额") : QStringLiteral("应付金额");
}

QString PurchaseReceipt::settledCaption(const DocumentSession& s) const
{
    return goodsLeave(s) ? QStringLiteral("已收金额") : QStringLiteral("已付金额");
}

QList<StockNeed> PurchaseReceipt::stockNeeds(const DocumentSession& s) const
{
    // Only a return needs stock to be there, and all of it in the warehouse of the head.
    return goodsLeave(s) ? linesLeaving(s, s.head().ckid) : QList<StockNeed>();
}

Shortage PurchaseReceipt::onShortage(const DocumentSession&, const StockNeed& n) const
{
    // Goods that are not there cannot go back: never overridden.
    return {Shortage::Refuse, msg::lineReturnShortage(QString::number(n.row + 1), n.name)};
}

QVariantMap PurchaseReceipt::lineColumns(const DocumentSession& s, const Line&, int) const
{
    // These are document totals repeated on each line: a query over the lines must take them once,
    // not sum them.
    return {{"yfu", money::amount(s.head().payable)}, {"yfud", money::amount(s.head().paid)}};
}

bool PurchaseReceipt::postLine(Posting& p, const Line& l, int, QString*)
{
    // Both directions move value at the line amount: a return takes it out
    // at the return price, and the average of what stays follows.
    stock::Movement m = p.movement(l, p.s.head().ckid);
    const double quantity = money::quantity(l.shu);
    int op = 0;
    // The movement keeps a positive quantity in either out or in, while the stock call gets signed
    // figures. With 10 in stock worth 100, returning 2 for 30 passes -2 and -30 and leaves 8 worth
    // 70, an average of 8.75.
    if (goodsLeave(p.s)) {
        m.out = quantity;
        op = p.stock->receive(l.spid, m.ckid, -quantity, -m.amount);
    } else {
        m.in = quantity;
        op = p.stock->receive(l.spid, m.ckid, quantity, m.amount);
    }
    // The record needs the value that receive returned, so the stock call has to come first.
    p.stock->record(op, m);
    return true;
}

Sql PurchaseReceipt::lastPriceValue(DocumentSession& s)
{
    // Both kinds suggest what the goods were bought at: posted receipts,
    // never returns; without one the opening price, else 0.
    const QString opening =
        QStringLiteral("(SELECT jia FROM dian.qckucun WHERE spid=:spid AND userid=:userid ORDER BY qckcid DESC LIMIT 1)");
    // With the option off, past receipts are not looked at and the opening price alone is
    // suggested.
    if (!s.option(QStringLiteral("自动记忆价格")))
        return Sql(opening);
    // One indexed lookup: this supplier's newest posted price first, else any supplier's.
    Sql sql;
    const QString dwid = partnerIdValue(s, sql);
    // The CASE sorts before the key, so an old price from this supplier wins over a newer one from
    // another; the key only decides within each group. COALESCE goes on to the opening price when
    // no receipt gives one.
    sql += QStringLiteral("COALESCE((SELECT jia FROM dian.djjintui WHERE spid=:spid AND lei=:lp_lei AND guozang=:lp_g AND userid=:userid "
                          "ORDER BY CASE WHEN dwid=%1 THEN 0 ELSE 1 END, djjtid DESC LIMIT 1), %2)")
               .arg(dwid, opening);
    return sql.bind("lp_lei", purchaseReceipt().name).bind("lp_g", kPosted);
}

void PurchaseReceipt::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    // lineColumns wrote the same totals to each line, so whichever row is passed here gives the
    // right figures.
    s.head().paid = storedAmount(rs.toDouble("yfud"));
    s.head().payable = storedAmount(rs.toDouble("yfu"));
}

bool PurchaseReceipt::booksBeforeNames(const DocumentSession& s) const { return s.kind().name == purchaseReturn().name; }

Sql PurchaseReceipt::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // The left joins let a line print even when its partner or warehouse row is gone.
    return productPrintRows(s, QStringLiteral("djjintui"), number, state,
                            partnerPrintColumns(QStringLiteral("b")) + QStringLiteral(", ")
                                + printName("yuangong", "ming", "ygid", "ygid1", "jingshou") + QStringLiteral(", e.cangku"),
                            QStringLiteral("a.yfu, a.yfud"),
                            QStringLiteral("LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                                           "LEFT JOIN dian.cangku e ON e.ckid=a.ckid AND e.userid=a.userid"));
}

// ------------------------------------------------------------------ quick purchase

QString quickPurchaseNumber(CAdoConn& conn)
{
    // The local date stands in when the server gives no valid one, so that the number can still be
    // formed.
    QDate d = servertime::now(conn).date();
    if (!d.isValid())
        d = QDate::currentDate();
    return numbering::format(purchaseReceipt().prefix, d, numbering::currentSerial(conn, purchaseReceipt().name));
}

bool postQuickPurchase(QuickPurchase& q, Field* field, const QString& connectionName)
{
    // Shows the message, notes the field if the caller asked for it and returns false, so each
    // check below is a single return. Nothing else writes *field: after a failed rights check or a
    // failed PostDocument it holds what the caller put there.
    const auto refuse = [field](const QString& text, Field f, const QString& caption = QStringLiteral("提示信息")) {
        prompt::warning(text, caption);
        if (field)
            *field = f;
        return false;
    };
    if (!rights::check(purchaseReceipt().rightName(), 3))
        return false;
    if (q.number.isEmpty()) return refuse(msg::kFillNumber, Field::Number);
    if (q.supplier.isEmpty()) return refuse(kQuickFillSupplier, Field::Partner);
    // Figures as their columns keep them; a text that is no number is refused by its caption.
    const auto notNumber = [](const QString& text) { return !text.trimmed().isEmpty() && !money::isNumber(text); };
    if (notNumber(q.quantity)) return refuse(money::notANumber(kQuickQuantityField), Field::Lines, msg::kErrorCaption);
    // Stock comes in only with a quantity above 0.
    if (money::quantity(q.quantity) <= 0) return refuse(kQuickFillQuantity, Field::Lines);
    if (notNumber(q.price)) return refuse(money::notANumber(kQuickPriceField), Field::Lines, msg::kErrorCaption);
    if (notNumber(q.total)) return refuse(money::notANumber(kQuickTotalField), Field::Lines, msg::kErrorCaption);

    // Declared before the session that is given it, so that it is destroyed after the session.
    PurchaseReceipt behaviour;
    DocumentSession s(purchaseReceipt(), behaviour, connectionName);
    s.m_strMode = kModeNew;
    s.m_serverDate = servertime::now(s.conn()).date();
    if (!s.m_serverDate.isValid())
        s.m_serverDate = QDate::currentDate();
    Header& h = s.head();
    h.partner = q.supplier;
    h.dwid = s.partnerId(q.supplier);
    // An id of 0 means the name was not found; stopping here keeps a document without a real
    // supplier from being posted. The warehouse below follows the same rule.
    if (h.dwid == 0)
        return refuse(kQuickUnknownSupplier, Field::Partner, msg::kErrorCaption);
    h.ckid = s.warehouseId(q.warehouse);
    if (h.ckid == 0)
        return refuse(msg::kUnknownWarehouse, Field::Warehouse);
    // The signed-in employee handles and enters the purchase.
    h.clerkYgid = h.handlerYgid = s.conn().Scalar(
        Sql("SELECT ygid FROM dian.yuangong WHERE bianhao=:b AND userid=:userid ORDER BY ygid LIMIT 1").bind("b", theApp.m_strYgBianhao)).toLongLong();
    h.number = q.number;
    h.date = s.m_serverDate;
    Line l;
    l.spid = q.spid;
    l.shu = q.quantity;
    l.jia = q.price;
    // The line amount is the typed total, not quantity times price: 3 at 3.33 with a total of 10
    // books 10.
    l.jine = money::fmt(money::amount(q.total));
    s.document().lines = {l};
    // A quick purchase counts as paid in full, which checkAmounts accepts because paid may equal
    // payable.
    h.payable = h.paid = l.jine;
    s.m_bPaidTouched = true;
    s.m_strLogText = kQuickPurchaseLog;
    // Entries are checked before posting starts, so a refusal here comes before PostDocument is
    // reached.
    if (const Refusal r = s.checkEntries(); r.refused())
        return refuse(r.text, r.field, r.caption);
    if (!s.PostDocument())
        return false;
    // h refers to the session's own head, so this picks up the number as posting left it. On
    // failure q.number stays as it was.
    q.number = h.number;
    return true;
}

bool addEmptyStock(CAdoConn& conn, qint64 spid, const QString& warehouse)
{
    // Of several warehouses with this name the lowest id is used.
    const qint64 ckid = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid ORDER BY ckid LIMIT 1")
                                        .bind("n", warehouse)).toLongLong();
    QString error;
    // Both inserts share one unit, so a failure of the second does not leave the product row
    // alone. ON CONFLICT DO NOTHING keeps rows that already exist with their figures, so a
    // repeated call cannot reset stock to 0.
    return runUnit(conn, [&](QString*) {
        // No warehouse of that name: the product row only, as when the dialog is not offered.
        return conn.ExecuteSQL(Sql("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (:userid, :spid, 0, 0, 0) "
                                   "ON CONFLICT DO NOTHING").bind("spid", spid))
               && (ckid == 0 || conn.ExecuteSQL(Sql("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) "
                                      "VALUES (:userid, :spid, :ckid, 0, 0, 0) ON CONFLICT DO NOTHING")
                                      .bind("spid", spid).bind("ckid", ckid)));
    }, &error);
}
}
