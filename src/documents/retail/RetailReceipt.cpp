#include "documents/retail/RetailReceipt.h"
#include "data/Dialect.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"

#include <QSqlRecord>

namespace retail {

bool saleReceipt(CAdoConn& conn, const QString& number, const ShownMoney& shown, receipt::Values* out, QString* error)
{
    const receipt::Options options = receipt::loadOptions(conn);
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
    const bool read = conn.ForEach(
        Sql("SELECT c.bianhao AS jsbh, a.jyshijian, b.spming, b.bianma, b.huohao, b.fguige, a.shu, a.jine, a.chongzhi, a.hyid "
            "FROM dian.djlinshou a LEFT JOIN dian.shangpin b ON b.spid=a.spid AND b.userid=a.userid "
            "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid1 AND c.userid=a.userid "
            "WHERE a.bianhao=:b AND a.userid=:userid ORDER BY a.djlsid")
            .bind("b", number),
        [&](const QSqlRecord& r) {
            if (v.items.isEmpty()) {
                v.cashier = r.value("jsbh").toString();
                v.time = dialect::timeText(r.value("jyshijian"));
                card = r.value("chongzhi").toDouble();
                hyid = r.value("hyid").toLongLong();
            }
            v.items.append({receipt::itemName(options, r.value("spming").toString(), r.value("bianma").toString(),
                                               r.value("huohao").toString(), r.value("fguige").toString()),
                            doc::numberText(r.value("shu").toDouble()), doc::numberText(r.value("jine").toDouble())});
            return true;
        });
    if (!read || v.items.isEmpty()) {
        *error = read ? doc::msg::kNotFound : conn.lastError();
        return false;
    }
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
        v.cardBefore = doc::numberText(c.toDouble("jine2") + c.toDouble("jine3"));
    }
    v.memberBlock = options.member;
    if (options.member && hyid != 0)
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
