/*
 * Gathers the texts for two sale notices and hands each to sms::sendNotice on the caller's
 * connection name. Both functions look up the recipient first and return Failed when that gives no
 * row; otherwise they read the sale's stored time and return what sendNotice returns. Nothing here
 * writes to the sale's tables.
 */
#include "documents/SaleNotices.h"
#include "data/Dialect.h"
#include "documents/LineEntry.h"

#include <QSqlRecord>

namespace notices {

sms::NoticeResult toCustomer(CAdoConn& conn, const QString& number, qint64 dwid)
{
    const CRecordset customer =
        conn.GetRecordSet(Sql("SELECT tel, lianxiren FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", dwid));
    // A failed query and an absent customer end alike, before the sale itself is read.
    if (!customer.IsOpen() || customer.IsEOF())
        return sms::NoticeResult::Failed;
    const QString time = dialect::timeText(
        conn.Scalar(Sql("SELECT shijian FROM dian.liushui WHERE bianhao=:b AND userid=:userid").bind("b", number)));
    QStringList goods;
    // Two rows are enough: the first gives the name, the second only shows that more follow. Lines
    // not in state '过' are left out.
    conn.ForEach(Sql("SELECT p.spming FROM dian.djxiaoshou a LEFT JOIN dian.shangpin p ON p.spid=a.spid AND p.userid=a.userid "
                     "WHERE a.bianhao=:b AND a.guozang=:g AND a.userid=:userid ORDER BY a.djxsid LIMIT 2")
                     .bind("b", number)
                     .bind("g", QStringLiteral("过")),
                 [&goods](const QSqlRecord& r) {
                     goods << r.value(0).toString();
                     return true;
                 });
    // Lines A, B and C give "A等", a single line A gives "A", and no line gives an empty name.
    const QString named = goods.isEmpty() ? QString() : goods.first() + (goods.size() > 1 ? QStringLiteral("等") : QString());
    return sms::sendNotice({sms::kTemplateSale, customer.GetCollect(QStringLiteral("tel")),
                            customer.GetCollect(QStringLiteral("lianxiren")), {time, named}},
                           conn.connectionName());
}

sms::NoticeResult toMember(CAdoConn& conn, const QString& number, qint64 hyid, double collected, std::optional<qint64> points)
{
    // The balances are read now, so the sale's own changes must already be stored.
    const CRecordset member = conn.GetRecordSet(
        Sql("SELECT ming, dianhua, yfjine, jifen FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", hyid));
    if (!member.IsOpen() || member.IsEOF())
        return sms::NoticeResult::Failed;
    const QString time = dialect::timeText(conn.Scalar(
        Sql("SELECT jyshijian FROM dian.djlinshou WHERE bianhao=:b AND userid=:userid ORDER BY djlsid LIMIT 1").bind("b", number)));
    // The values carry no names, so their order decides which is which: time, collected, stored
    // value, points earned, points held.
    return sms::sendNotice({sms::kTemplateRetail,
                            member.GetCollect(QStringLiteral("dianhua")),
                            member.GetCollect(QStringLiteral("ming")),
                            {time, doc::numberText(collected), doc::numberText(member.toDouble(QStringLiteral("yfjine"))),
                             QString::number(points.value_or(0)), doc::numberText(member.toDouble(QStringLiteral("jifen")))}},
                           conn.connectionName());
}
}
