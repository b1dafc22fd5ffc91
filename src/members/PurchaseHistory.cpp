/*
 * Describes the list of goods lines sold to members and builds the conditions that narrow it. One
 * function gives the select, the columns and the export layout; two others give the filter, for a
 * chosen member or for typed search conditions, and neither reads any rows itself. All of them
 * name tables by the letters a to f that the shared join text hands out, so a change of those
 * letters has to reach the column texts and the conditions too. The payment methods are the one
 * thing read from the database here.
 */
#include "members/PurchaseHistory.h"

#include <QSqlRecord>

namespace purchases {

namespace {
// Each join matches userid as well as the key. The list's own condition binds only a.userid, and
// the joins carry that account over to the other tables.
const char* kFrom = "dian.spxsmingxi a JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
                    "JOIN dian.hylei c ON c.userid=b.userid AND c.hylid=b.hylid "
                    "JOIN dian.shangpin d ON d.userid=a.userid AND d.spid=a.spid "
                    "JOIN dian.lei e ON e.userid=d.userid AND e.leiid=d.leiid "
                    "JOIN dian.spxsfangshi f ON f.userid=a.userid AND f.fsid=a.fsid";
// The amount as shown: a retail return's is negative.
const char* kSignedAmount = "CASE WHEN a.lei='零售退货单' THEN -a.jine ELSE a.jine END";

// The condition's text goes to *where, while the filter is handed to condition() together with the
// prefix "pu". Without a period nothing is added.
void addPeriod(ListFilter* f, QStringList* where, const std::optional<dialect::Period>& period)
{
    if (period)
        where->append(period->condition(*f, QStringLiteral("a.shijian"), QStringLiteral("pu")));
}
}

ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kFunction;
    s.titleSorts = false;  // in the order of the sales
    // Both a and b have a bianhao, and a, c and e each give a kind, so the card number, card type
    // and product category get aliases. The column and export lists below find their values by
    // these names.
    s.query.columns = QStringLiteral("a.xsmxid, b.bianhao AS hybh, b.ming, c.lei AS hylei, a.bianhao, a.lei, d.spming, "
                                     "d.bianma, d.guige, e.quan AS splei, d.fguige, %1 AS jine, f.fangshi, a.shijian, "
                                     "a.beizhu, a.hong")
                          .arg(QString::fromUtf8(kSignedAmount));
    s.query.from = QString::fromLatin1(kFrom);
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.xsmxid");
    s.query.key = QStringLiteral("a.xsmxid");
    // The first and last columns have no heading and width 0: they bring along the line's key and
    // its reversed mark. The amount column has a second expression for the total. With a sale of
    // 100, a retail return of 30 and a reversed sale of 50, the rows show 100, -30 and 50, and the
    // total is 100 - 30 + 0 = 70.
    s.columns = {{"xsmxid", QString(), 0},
                 {"hybh", QStringLiteral("会员编号"), twips::pixels(1200)},
                 {"ming", QStringLiteral("持卡人"), twips::pixels(1200)},
                 {"hylei", QStringLiteral("会员卡类别"), twips::pixels(1000)},
                 {"bianhao", QStringLiteral("单据编号"), twips::pixels(1600)},
                 {"lei", QStringLiteral("单据类别"), twips::pixels(1000)},
                 {"spming", QStringLiteral("商品名称"), twips::pixels(1500)},
                 {"bianma", QStringLiteral("商品编码"), twips::pixels(1600)},
                 {"guige", QStringLiteral("规格"), twips::pixels(1000)},
                 {"splei", QStringLiteral("商品类别"), twips::pixels(1000)},
                 {"fguige", QStringLiteral("辅助类别"), twips::pixels(1000)},
                 {"jine", QStringLiteral("消费金额"), twips::pixels(1000), ListColumn::Money,
                  QStringLiteral("CASE WHEN a.hong=1 THEN 0 ELSE %1 END").arg(QString::fromUtf8(kSignedAmount)), true},
                 {"fangshi", QStringLiteral("消费方式"), twips::pixels(1000)},
                 {"shijian", QStringLiteral("交易时间"), twips::pixels(1800), ListColumn::Time},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1600)},
                 {"hong", QString(), 0, ListColumn::Integer}};
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.reversedField = QStringLiteral("hong");
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出会员消费明细");
    s.exportColumns = {{"hybh", "会员编号"},   {"ming", "持卡人"},     {"hylei", "会员卡类别"}, {"bianhao", "单据编号"},
                       {"lei", "单据类别"},    {"spming", "商品名称"}, {"bianma", "商品编码"},  {"guige", "规格"},
                       {"splei", "商品类别"},  {"fguige", "辅助类别"}, {"jine", "消费金额"},    {"fangshi", "消费方式"},
                       {"shijian", "交易时间"}, {"beizhu", "备注"}};
    s.align({"hybh", "ming", "bianhao", "spming", "shijian", "beizhu"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

// The parts are collected first and joined at the end, so no stray AND remains when one is absent.
// With neither a member nor a period the condition is an empty text.
ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period)
{
    ListFilter f;
    QStringList where;
    if (hyid > 0) {
        where << QStringLiteral("a.hyid=:pu_hyid");
        f.bind(QStringLiteral("pu_hyid"), hyid);
    }
    addPeriod(&f, &where, period);
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

ListFilter ofQuery(Engine engine, const Query& q)
{
    ListFilter f;
    QStringList where;
    // Gives back the placeholder to write into the condition; the value itself is bound and stays
    // out of the SQL text.
    const auto bind = [&](const QVariant& v) { return f.bindNext(QStringLiteral("pq"), v); };
    const QString from = QString::fromLatin1(kFrom);
    if (!q.hybh.isEmpty())
        where << f.contains(engine, {"b.bianhao"}, q.hybh, from, "pq");
    if (!q.ming.isEmpty())
        where << f.contains(engine, {"b.ming", "b.pinyin"}, q.ming, from, "pq");
    if (!q.shangpin.isEmpty())
        where << f.contains(engine, {"d.spming", "d.bianma", "d.guige", "d.pinyin"}, q.shangpin, from, "pq");
    if (!q.fangshi.isEmpty())
        where << QStringLiteral("f.fangshi=") + bind(q.fangshi);
    // Added last and without a test for empty input, unlike the typed texts above.
    addPeriod(&f, &where, dialect::Period::days(q.from, q.to));
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

QStringList paymentMethods(AdoConnBase& conn)
{
    QStringList out;
    // Returning true asks for the next row; the member lookup in TopUp.cpp returns false to stop
    // after one.
    conn.ForEach(Sql("SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid"), [&](const QSqlRecord& r) {
        out << r.value(0).toString();
        return true;
    });
    return out;
}

bool opensDocument(const QString& kind)
{
    // Compares the whole text exactly: retail and sales documents and the returns of both.
    return kind == QStringLiteral("零售单") || kind == kRetailReturn || kind == QStringLiteral("销售单")
           || kind == QStringLiteral("销售退货单");
}
}
