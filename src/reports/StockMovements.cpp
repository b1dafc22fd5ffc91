/*
 * Describes the stock movement list and builds the filters that narrow it, along with a few small
 * reads for its labels and dialog. spec sets the fixed part, account and row state, while
 * handOver, ofPeriod and ofQuery each return a ListFilter with conditions on the same aliases a to
 * d of kFrom. The three filters share addPeriod, so a period is worded and bound alike in each.
 * Conditions are gathered in a string list and joined at the end, and every placeholder in them
 * needs its bind in the same filter.
 */
#include "reports/StockMovements.h"

#include "controls/PeriodRange.h"
#include "data/ServerTime.h"
#include "documents/JournalList.h"
#include "masterdata/ProductList.h"

#include <QSqlRecord>

namespace stockmoves {

namespace {
// Outer joins on unique keys: the count and a page's rows come from the
// movement table alone unless a condition names a joined table. A movement
// whose product or warehouse row is gone is still listed and counted.
const char* kFrom = "dian.spmingxi a LEFT JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                    "LEFT JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid "
                    "LEFT JOIN dian.cangku d ON d.userid=a.userid AND d.ckid=a.ckid";

// Adds the period to a filter in the making: the text goes to `where`, the binds and key data
// straight into `f`. The caller must join `where` into f->where afterwards, or the binds stand
// without their condition. Without a period both stay untouched.
void addPeriod(ListFilter* f, QStringList* where, const std::optional<dialect::Period>& period)
{
    if (!period)
        return;
    const QString test = period->condition(*f, QStringLiteral("a.shijian"), QStringLiteral("mv"));
    where->append(test);
    // Carries the very text appended above as well as the period, so the two must stay the same
    // string; its own binds use the prefix mvk, apart from mv.
    f->periodKeys = keybounds::PeriodKeys{{QStringLiteral("dian.spmingxi"), QStringLiteral("spmxid"), {}},
                                          *period,
                                          QStringLiteral("a.spmxid"),
                                          QStringLiteral("mvk"),
                                          test};
}
}

ListSpec spec(int pageSize, Amount amount)
{
    ListSpec s;
    s.title = kTitle;
    // Both forms deliver a field called jine, so columns and export do not depend on the choice.
    // Computed takes the outgoing quantity when nothing came in: at price 5, ruku 0 and chuku 3
    // give 15, while ruku 4 gives 20.
    const QString jine = amount == Amount::Stored
                             ? QStringLiteral("a.jine")
                             : QStringLiteral("(CASE WHEN a.ruku=0 THEN a.jia*a.chuku ELSE a.jia*a.ruku END) AS jine");
    s.query.columns = QStringLiteral("a.spmxid, a.bianhao, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, "
                                     "b.chandi, b.danwei, a.lei, d.cangku, a.ruku, a.chuku, a.kucun, a.jia, ")
                      + jine + QStringLiteral(", a.shijian, a.hong, a.beizhu");
    s.query.from = QString::fromLatin1(kFrom);
    s.query.countFrom = QStringLiteral("dian.spmingxi a");
    s.query.outerAliases = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    // Kept as a text of its own and reused in the condition below, so that the two cannot drift
    // apart.
    s.query.rowTest = QStringLiteral("a.hong<>2");
    s.query.where = QStringLiteral("a.userid=:userid AND ") + s.query.rowTest;
    s.query.orderBy = QStringLiteral("a.spmxid");
    s.titleSorts = false;  // the movements stay in the order they were written
    s.query.key = QStringLiteral("a.spmxid");
    s.columns = {{"spmxid", "", 0}, {"bianhao", QStringLiteral("单据编号"), twips::pixels(1800)}};
    s.columns += productlist::stockProductColumns();
    // The expressions of 入库 and 出库 turn reversed rows to 0 for the totals, while the select still
    // reads a.ruku and a.chuku, so the row itself shows its quantity. 当前库存 has width 0 here but is
    // part of the exported sheet.
    s.columns += {{"lei", QStringLiteral("单据类别"), twips::pixels(1200)},
                  {"cangku", QStringLiteral("仓库"), twips::pixels(1800)},
                  {"ruku", QStringLiteral("入库"), twips::pixels(1000), ListColumn::Number, "CASE WHEN a.hong=1 THEN 0 ELSE a.ruku END", true},
                  {"chuku", QStringLiteral("出库"), twips::pixels(1000), ListColumn::Number, "CASE WHEN a.hong=1 THEN 0 ELSE a.chuku END", true},
                  {"kucun", QStringLiteral("当前库存"), 0, ListColumn::Number},
                  {"jia", QStringLiteral("单价"), twips::pixels(1000), ListColumn::Number},
                  {"jine", QStringLiteral("金额"), twips::pixels(1000), ListColumn::Number},
                  {"shijian", QStringLiteral("入账时间"), twips::pixels(1800), ListColumn::Time},
                  {"hong", QString(), 0, ListColumn::Integer},
                  {"beizhu", QStringLiteral("备注"), twips::pixels(1800)}};
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.reversedField = QStringLiteral("hong");
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品明细");
    // Reversed rows are listed on screen but kept out of the sheet.
    s.exportWhere = QStringLiteral("a.hong=0");
    s.exportColumns = {{"bianhao", "单据编号"}, {"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "商品货号"},
                       {"guige", "规格"},       {"quan", "类别"},       {"fguige", "辅助类别"}, {"chandi", "产地"},
                       {"danwei", "单位"},      {"lei", "单据类别"},   {"cangku", "仓库"},      {"ruku", "入库"},
                       {"chuku", "出库"},       {"kucun", "当前库存"}, {"jia", "单价"},         {"jine", "金额"},
                       {"shijian", "入账时间"}, {"beizhu", "备注"}};
    s.align({"bianhao", "spming", "huohao", "cangku", "beizhu"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

// The product condition always holds; warehouse and period come in only when given. The names
// starting with mv_ keep these binds apart from the :userid of the list's own query.
ListFilter handOver(qint64 spid, qint64 ckid, const std::optional<dialect::Period>& period)
{
    ListFilter f;
    QStringList where{QStringLiteral("a.spid=:mv_spid")};
    f.bind(QStringLiteral("mv_spid"), spid);
    if (ckid > 0) {
        where << QStringLiteral("a.ckid=:mv_ckid");
        f.bind(QStringLiteral("mv_ckid"), ckid);
    }
    addPeriod(&f, &where, period);
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

// Without a period the result is an empty condition with no binds, which leaves the list at its
// fixed part.
ListFilter ofPeriod(const std::optional<dialect::Period>& period)
{
    ListFilter f;
    QStringList where;
    addPeriod(&f, &where, period);
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

ListFilter ofQuery(Engine engine, const Query& q)
{
    ListFilter f;
    QStringList where;
    // Returns the placeholder text for the value it binds, so a condition is written and bound in
    // one step.
    const auto bind = [&](const QVariant& v) { return f.bindNext(QStringLiteral("mq"), v); };
    const QString from = QString::fromLatin1(kFrom);
    if (!q.product.isEmpty())
        where << f.contains(engine, {"b.spming", "b.bianma", "b.pinyin", "b.huohao"}, q.product, from, "mq");
    if (!q.number.isEmpty())
        where << f.contains(engine, {"a.bianhao"}, q.number, from, "mq");
    // Trimmed first, so a category of blanks alone adds no condition.
    if (!q.category.trimmed().isEmpty()) {
        const ListFilter c = categoryOfTyped(q.category, QStringLiteral("b.leiid"));
        where << c.where;
        // The category condition is built in a filter of its own; its binds have to move over with
        // the text, or its placeholders would have no values.
        f.binds += c.binds;
    }
    if (!q.kind.isEmpty())
        where << QStringLiteral("a.lei=") + bind(q.kind);
    if (!q.warehouse.isEmpty())
        where << f.contains(engine, {"d.cangku"}, q.warehouse, from, "mq");
    // Added without a test, so this filter is never empty even when all texts are.
    addPeriod(&f, &where, dialect::Period::days(q.from, q.to));
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

ListFilter categoryOfTyped(const QString& typed, const QString& leiidColumn)
{
    // Stored paths start with one blank; a typed one may not.
    return productlist::categoryFilter(QLatin1Char(' ') + typed.trimmed(), leiidColumn);
}

// No period wins over year and month. A year above 0 words the caption as a month; otherwise the
// days are read back from the period's bounds.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month)
{
    if (!period)
        return kAllPeriods;
    if (year > 0)
        return period::monthCaption(year, month);
    const QDate from = QDate::fromString(period->from.left(10), QStringLiteral("yyyy-MM-dd"));
    // The upper bound is the first moment outside the period, so the last day shown is one
    // earlier: a bound of 2024-04-01 gives 2024-03-31. left(10) cuts off the time of day before
    // parsing.
    const QDate to = QDate::fromString(period->toExclusive.left(10), QStringLiteral("yyyy-MM-dd")).addDays(-1);
    return journal::rangeCaption(from, to);
}

QStringList documentKinds(AdoConnBase& conn)
{
    QStringList out;
    // The two kinds are excluded by their stored names, which must match the text in djlei
    // exactly.
    conn.ForEach(Sql("SELECT lei FROM dian.djlei WHERE lei<>:pay AND lei<>:receive AND userid=:userid ORDER BY djleiid")
                     .bind("pay", QStringLiteral("收款单"))
                     .bind("receive", QStringLiteral("付款单")),
                 [&](const QSqlRecord& r) {
                     out << r.value(0).toString();
                     return true;
                 });
    return out;
}

QDate serverYearStart(AdoConnBase& conn)
{
    const QDateTime now = servertime::now(conn);
    // Falls back to this computer's date when the server's time could not be read, so the result
    // is a valid date either way.
    const int year = now.isValid() ? now.date().year() : QDate::currentDate().year();
    return QDate(year, 1, 1);
}

// `kind` and `hong` are written only when a row is found, so a caller must look at the result
// before using them.
bool journalEntry(AdoConnBase& conn, const QString& number, QString* kind, int* hong)
{
    bool found = false;
    conn.ForEach(Sql("SELECT lei, hong FROM dian.liushui WHERE bianhao=:bianhao AND userid=:userid").bind("bianhao", number),
                 [&](const QSqlRecord& r) {
                     *kind = r.value(0).toString();
                     *hong = r.value(1).toInt();
                     found = true;
                     // Ends the reading after the first row; documentKinds returns true instead to
                     // collect them all.
                     return false;
                 });
    return found;
}

}
