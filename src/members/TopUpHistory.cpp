/*
 * Describes the history list of stored-value movements and builds its filters. spec() gives the
 * query, columns, totals, row colours and export, while ofMember() and ofQuery() give conditions
 * to go with it. The parts share the aliases a, b and c set in kHistoryFrom, so a change there has
 * to be carried through the columns and the conditions alike.
 */
#include "members/TopUpHistory.h"
#include "members/PurchaseHistory.h"

namespace topuphistory {

namespace {
// Both joins match userid as well as the key, so a movement is paired only with a member and an
// employee of its own account.
const char* kHistoryFrom = "dian.hyczmx a JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
                           "JOIN dian.yuangong c ON c.userid=a.userid AND c.ygid=a.ygid";

// A reversed movement adds nothing to a total.
ListColumn summed(const char* field, const QString& caption)
{
    // The total runs over this expression and not the bare field: a reversed 100 and a valid 50
    // add up to 50, while the reversed row still shows its 100.
    ListColumn c{QString::fromLatin1(field), caption, twips::pixels(1000), ListColumn::Number,
                 QStringLiteral("CASE WHEN a.hong=1 THEN 0 ELSE a.%1 END").arg(QString::fromLatin1(field)), true};
    c.totalDecimals = 2;
    return c;
}
}

ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kFunction;
    s.titleSorts = false;  // in the order of the top-ups and payments
    // a.bianhao and c.ming are renamed because b.bianhao and b.ming are selected beside them; the
    // columns below refer to liushui and jingshou.
    s.query.columns = QStringLiteral("a.czmxid, a.lei, a.bianhao AS liushui, b.bianhao, b.ming, c.ming AS jingshou, "
                                     "a.jine0, a.jine1, a.jine2, a.jine3, a.shijian, a.beizhu, a.hong");
    s.query.from = QString::fromLatin1(kHistoryFrom);
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.czmxid");
    s.query.key = QStringLiteral("a.czmxid");
    // A balance is a standing figure, and adding it up over rows would mean nothing, so it is not
    // made with summed().
    ListColumn balance{QStringLiteral("jine3"), QStringLiteral("当前金额"), twips::pixels(1000), ListColumn::Number,
                       QStringLiteral("a.jine3")};
    s.columns = {{"czmxid", QString(), 0},
                 {"lei", QStringLiteral("操作类别"), twips::pixels(1000)},
                 {"liushui", QStringLiteral("操作流水"), twips::pixels(1800)},
                 {"bianhao", QStringLiteral("会员编号"), twips::pixels(1200)},
                 {"ming", QStringLiteral("持卡人"), twips::pixels(1000)},
                 {"jingshou", QStringLiteral("经手人"), twips::pixels(1000)},
                 summed("jine0", QStringLiteral("收取现金")),
                 summed("jine1", QStringLiteral("充值金额")),
                 summed("jine2", QStringLiteral("消费金额")),
                 balance,
                 {"shijian", QStringLiteral("交易日期"), twips::pixels(1800), ListColumn::Time},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1500)},
                 {"hong", QString(), 0, ListColumn::Integer}};
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.reversedField = QStringLiteral("hong");
    // The key 2 is a value of hong, which is why hong stays among the columns without a caption or
    // width.
    s.stateColours.insert(2, kUnsettledRgb);
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出会员充值消费明细");
    // Only hong 0 is exported: the reversed (1) and the unsettled (2) rows seen in the list are
    // both left out.
    s.exportWhere = QStringLiteral("a.hong=0");
    s.exportColumns = {{"lei", "操作类别"}, {"liushui", "操作流水"}, {"bianhao", "会员编号"}, {"ming", "持卡人"},
                       {"jingshou", "经手人"}, {"jine0", "收取现金"}, {"jine1", "充值金额"},  {"jine2", "消费金额"},
                       {"jine3", "当前金额"}, {"shijian", "交易日期"}, {"beizhu", "备注"}};
    s.align({"liushui", "bianhao", "ming", "jingshou", "shijian", "beizhu"}, ListColumn::kGeneral);
    return s;
}

ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period)
{
    return purchases::ofMember(hyid, period);  // the same member and time fields
}

ListFilter ofQuery(Engine engine, const Query& q)
{
    ListFilter f;
    QStringList where;
    // Stores the value in f.binds and hands back its placeholder, so typed text never becomes part
    // of the SQL itself.
    const auto bind = [&f](const QVariant& v) { return f.bindNext(QStringLiteral("thq"), v); };
    const QString from = QString::fromLatin1(kHistoryFrom);
    // Card number "88" with kind "充值" and no handler gives three parts joined by AND: the card
    // test, a.lei and the dates.
    if (!q.hybh.isEmpty())
        where << f.contains(engine, {"b.bianhao"}, q.hybh, from, "thq");
    if (!q.lei.isEmpty())
        where << QStringLiteral("a.lei=") + bind(q.lei);
    if (!q.jingshou.isEmpty())
        where << f.contains(engine, {"c.ming"}, q.jingshou, from, "thq");
    // A hyid of 0 asks for the period alone, so the condition has a date part even when the texts
    // are empty.
    const ListFilter dates = purchases::ofMember(0, dialect::Period::days(q.from, q.to));
    where << dates.where;
    // The date clause brings its own placeholders; without these binds they would have no values.
    f.binds += dates.binds;
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}
}
