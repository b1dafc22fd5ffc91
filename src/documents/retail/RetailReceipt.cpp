/*
 * Fills the values a till receipt prints for one stored counter sale or return. The goods lines,
 * cashier and time are read back from the document's own table, while the totals come as text from
 * the caller. Card movement, refund and member details are added afterwards, depending on the kind
 * and on what the first line row holds.
 */
#include "documents/retail/RetailReceipt.h"
#include "data/Dialect.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"
#include "data/Money.h"
#include "members/CounterService.h"

#include <QSqlRecord>

namespace retail {

namespace {
bool isReturn(const doc::DocKind& kind) { return kind.name == msg::kReturnTitle; }
}

QString receiptKind(const doc::DocKind& kind) { return isReturn(kind) ? receipt::kReturn : receipt::kSale; }
receipt::Columns receiptColumns(const doc::DocKind& kind) { return isReturn(kind) ? receipt::kReturnColumns : receipt::kSaleColumns; }

bool counterReceipt(CAdoConn& conn, const doc::DocKind& kind, const QString& number, const ShownMoney& shown,
                    receipt::Values* out, QString* error)
{
    const bool sale = !isReturn(kind);
    receipt::Options options = receipt::loadOptions(conn);
    // The return's name takes the category in the place and under the switch of its own.
    if (!sale)
        options.itemNo = options.category;
    // Gathered here and copied to out only at the end, so a failure leaves the caller's values as
    // they were.
    receipt::Values v;
    v.store = shown.store;
    v.number = number;
    v.payMethod = shown.payMethod;
    v.discount = shown.totalDiscount;
    v.received = shown.received;
    v.tendered = shown.tendered;
    v.change = shown.change;
    double card = 0;
    qint64 hyid = 0;
    // The sale's name takes the item number, the return's the category.
    const doc::LineTable& t = kind.tables.first();
    // The left joins keep a line on the receipt even when its product, category or employee row is
    // gone. A return selects a constant 0 as chongzhi, which keeps it out of the card movement
    // step below.
    const QString text = QStringLiteral(
        "SELECT c.bianhao AS jsbh, a.jyshijian, b.spming, b.bianma, %1 AS second, b.fguige, a.shu, a.jine, %2 AS chongzhi, a.hyid "
        "FROM dian.%3 a LEFT JOIN dian.shangpin b ON b.spid=a.spid AND b.userid=a.userid "
        "LEFT JOIN dian.lei d ON d.leiid=b.leiid AND d.userid=b.userid "
        "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid1 AND c.userid=a.userid "
        "WHERE a.bianhao=:b AND a.userid=:userid ORDER BY a.%4")
        .arg(sale ? QStringLiteral("b.huohao") : QStringLiteral("d.quan"), sale ? QStringLiteral("a.chongzhi") : QStringLiteral("0"),
             t.table, t.key);
    const bool read = conn.ForEach(
        Sql(text).bind("b", number),
        [&](const QSqlRecord& r) {
            // Cashier, time, card amount and member come from the first row alone, so this test
            // has to run before the append.
            if (v.items.isEmpty()) {
                v.cashier = r.value("jsbh").toString();
                v.time = dialect::timeText(r.value("jyshijian"));
                card = r.value("chongzhi").toDouble();
                hyid = r.value("hyid").toLongLong();
            }
            v.items.append({receipt::itemName(options, r.value("spming").toString(), r.value("bianma").toString(),
                                               r.value("second").toString(), r.value("fguige").toString()),
                            doc::numberText(r.value("shu").toDouble()), doc::numberText(r.value("jine").toDouble())});
            return true;
        });
    if (!read || v.items.isEmpty()) {
        *error = read ? doc::msg::kNotFound : conn.lastError();
        return false;
    }
    // The amount on the line only tells that a card was used; the printed figures come from the
    // movement stored under the same number, and without it there is no receipt.
    if (card != 0) {
        const CRecordset c = conn.GetRecordSet(
            Sql("SELECT jine2, jine3 FROM dian.hyczmx WHERE bianhao=:b AND userid=:userid").bind("b", number));
        if (!c.IsOpen() || c.IsEOF()) {
            *error = c.IsOpen() ? doc::msg::kNotFound : conn.lastError();
            return false;
        }
        v.card = true;
        v.cardPaid = doc::numberText(c.toDouble("jine2"));
        v.cardAfter = doc::numberText(c.toDouble("jine3"));
        // The balance before the sale is rebuilt from the other two: 30 paid with 70 left prints
        // 100.
        v.cardBefore = doc::numberText(c.toDouble("jine2") + c.toDouble("jine3"));
    }
    // A return's refund onto the card of the sale it took back.
    if (!sale)
        if (const std::optional<members::CardRefund> r = members::cardRefundOf(conn, number)) {
            // A member deleted since still shows that a card took the refund.
            v.refundCard = r->cardNumber.isEmpty() ? QStringLiteral("-") : r->cardNumber;
            v.refundAmount = doc::numberText(r->amount);
            v.refundAfter = doc::numberText(r->balance);
            // With 50 received, a refund of 50 sets refundAll and leaves received alone; a refund
            // of 30 turns received into 20.
            v.refundAll = r->amount >= money::round2(money::amount(shown.received));
            // Beside the card's part the cash lines name the money alone.
            if (!v.refundAll)
                v.received = doc::numberText(money::round2(money::amount(shown.received) - r->amount));
        }
    // The block is switched on even for a sale without a member; hasMember is set only once a
    // member row is found.
    v.memberBlock = sale && options.member;
    if (v.memberBlock && hyid != 0)
        conn.ForEach(Sql("SELECT bianhao, ming, jine, jifen FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", hyid),
                     [&v](const QSqlRecord& r) {
                         v.hasMember = true;
                         v.memberCard = r.value("bianhao").toString();
                         v.memberName = r.value("ming").toString();
                         v.memberSpent = doc::numberText(r.value("jine").toDouble());
                         v.memberPoints = doc::numberText(r.value("jifen").toDouble());
                         return false;
                     });
    *out = v;
    return true;
}
}
