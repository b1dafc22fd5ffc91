/*
 * Describes the profit list as data: spec fills a ListSpec with query, columns, search, totals and
 * export, and nothing here runs SQL itself. The join text in kFrom fixes the aliases a to e. The
 * selected columns, the search fields, the outer alias list and the find map are all written
 * against them, so an alias has to change in all these places together. Store and period go into
 * the query's own condition with named binds, and countStatement later builds count and totals
 * from whatever filter the query then carries.
 */
#include "reports/SalesProfit.h"

#include "masterdata/ProductList.h"

namespace salesprofit {

namespace {
// Outer joins on unique keys: a row whose store, product or handler row is
// missing is still listed, and the count reads the cost rows alone.
const char* kFrom = "dian.spxschengben a "
                    "LEFT JOIN dian.dian b ON b.userid=a.userid AND b.did=a.did "
                    "LEFT JOIN dian.shangpin c ON c.userid=a.userid AND c.spid=a.spid "
                    "LEFT JOIN dian.lei d ON d.userid=c.userid AND d.leiid=c.leiid "
                    "LEFT JOIN dian.yuangong e ON e.userid=a.userid AND e.ygid=a.ygid";

// The inner select sums with reversed rows turned to 0, and the outer one divides those sums. Two
// rows of 200 and 100 with profits 50 and 10 give 60 * 100 / 300 = 20, where their own margins 25
// and 10 would average 17.5. count(*) still includes reversed rows, because they are listed. With
// no rows the sums are NULL, COALESCE makes them 0 and the CASE keeps the division from running on
// 0.
Sql countStatement(const PagedQuery& q)
{
    // One arg call with both texts replaces %1 and %2 in a single pass, so a percent sign and
    // digit inside the filter is not taken for a placeholder.
    return q.statement(QStringLiteral("SELECT t.n AS record_count, t.jine, t.jinjia, t.maoli, "
                                      "CASE WHEN t.jine=0 THEN 0 ELSE t.maoli * 100 / t.jine END AS maolilv FROM "
                                      "(SELECT count(*) AS n, COALESCE(sum(CASE WHEN a.hong=0 THEN a.jine ELSE 0 END),0) AS jine, "
                                      "COALESCE(sum(CASE WHEN a.hong=0 THEN a.jinjia ELSE 0 END),0) AS jinjia, "
                                      "COALESCE(sum(CASE WHEN a.hong=0 THEN a.maoli ELSE 0 END),0) AS maoli "
                                      "FROM %1 WHERE %2) t")
                           .arg(q.countingFrom(), q.filter()));
}
}

ListSpec spec(int pageSize, const Scope& scope)
{
    ListSpec s;
    s.title = kTitle;
    // The names after AS must match the fields in s.columns and s.exportColumns: store and handler
    // both come from a column called ming and are told apart only as dian and jingshou.
    s.query.columns = QStringLiteral("a.xscbid, a.bianhao, a.lei, b.ming AS dian, c.spming, c.bianma, c.huohao, d.quan, "
                                     "c.fguige, c.guige, c.chandi, c.danwei AS jldanwei, a.jine, a.jinjia, a.maoli, "
                                     "a.maolilv, e.ming AS jingshou, a.shijian, a.beizhu, a.hong");
    s.query.from = QString::fromLatin1(kFrom);
    s.query.countFrom = QStringLiteral("dian.spxschengben a");
    // Every alias joined in kFrom besides a has to stand here, since a search or find condition
    // may name one that countFrom does not bring in.
    s.query.outerAliases = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};
    // State 2 is left out altogether, while state 1 stays in the list as a reversed row.
    QStringList where{QStringLiteral("a.userid=:userid AND a.hong<>2")};
    if (scope.did > 0) {
        where << QStringLiteral("a.did=:lr_did");
        s.query.bind(QStringLiteral("lr_did"), scope.did);
    }
    if (scope.period) {
        where << scope.period->condition(s.query, QStringLiteral("a.shijian"), QStringLiteral("lr"));
        // The same period is handed on with the table and its key column; its binds use the prefix
        // lrk, apart from the lr of the condition above, so the names cannot clash in one
        // statement.
        s.query.periodKeys = keybounds::PeriodKeys{{QStringLiteral("dian.spxschengben"), QStringLiteral("xscbid"), {}},
                                                   *scope.period, QStringLiteral("a.xscbid"), QStringLiteral("lrk")};
    }
    s.query.where = where.join(QStringLiteral(" AND "));
    s.query.orderBy = QStringLiteral("a.xscbid");
    s.query.key = QStringLiteral("a.xscbid");
    // Not sortable: the rows stay in the order they were written.
    s.columns = {{"xscbid", "", 0},
                 {"bianhao", QStringLiteral("单据编号"), twips::pixels(1800)},
                 {"lei", QStringLiteral("单据类别"), twips::pixels(1200)},
                 {"dian", QStringLiteral("销售门店"), twips::pixels(1600)},
                 {"spming", QStringLiteral("商品名称"), twips::pixels(1800)},
                 {"bianma", QStringLiteral("商品编码"), twips::pixels(1500)},
                 {"huohao", QStringLiteral("货号"), twips::pixels(1200)},
                 {"quan", QStringLiteral("类别"), twips::pixels(1600)},
                 {"fguige", QStringLiteral("辅助类别"), twips::pixels(1200)},
                 {"guige", QStringLiteral("规格"), twips::pixels(1200)},
                 {"chandi", QStringLiteral("产地"), twips::pixels(1000)},
                 {"jldanwei", QStringLiteral("单位"), twips::pixels(800)},
                 {"jine", QStringLiteral("销售金额"), twips::pixels(1000), ListColumn::Money, QString(), true},
                 {"jinjia", QStringLiteral("进价成本"), twips::pixels(1000), ListColumn::Money, QString(), true},
                 {"maoli", QStringLiteral("销售毛利"), twips::pixels(1000), ListColumn::Money, QString(), true},
                 {"maolilv", QStringLiteral("销售毛利率"), twips::pixels(1000), ListColumn::Number, QString(), true, 1},
                 {"jingshou", QStringLiteral("经手人"), twips::pixels(1200)},
                 {"shijian", QStringLiteral("交易时间"), twips::pixels(1800), ListColumn::Time},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1500)},
                 {"hong", QString(), 0, ListColumn::Integer}};
    s.searchFields = {QStringLiteral("c.spming"), QStringLiteral("c.pinyin"), QStringLiteral("c.bianma"),
                      QStringLiteral("c.huohao"), QStringLiteral("c.guige")};
    s.searchBox = true;
    s.searchPrompt = productlist::kSearchPrompt;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.reversedField = QStringLiteral("hong");
    // Needed because the margin of the total row is a quotient of two sums, which adding up a
    // column cannot give.
    s.countStatement = countStatement;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品销售利润分析");
    // The sheet takes valid rows only, so its rows add up to the totals, which leave reversed rows
    // out too.
    s.exportWhere = QStringLiteral("a.hong=0");
    s.exportColumns = {{"bianhao", "单据编号"}, {"lei", "单据类别"},     {"dian", "销售门店"},     {"spming", "商品名称"},
                       {"bianma", "商品编码"},  {"huohao", "商品货号"},   {"quan", "类别"},         {"fguige", "辅助类别"},
                       {"guige", "规格"},       {"chandi", "产地"},       {"jldanwei", "计量单位"}, {"jine", "销售金额"},
                       {"jinjia", "商品进价"},  {"maoli", "销售毛利"},    {"maolilv", "销售毛利率"}, {"jingshou", "经手人"},
                       {"shijian", "交易时间"}, {"beizhu", "备注"}};
    s.align({"bianhao", "dian", "spming", "guige", "chandi", "jingshou", "shijian", "beizhu"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

find::ColumnMap findColumns()
{
    // Products stand under c and categories under d here. The field lei is the document kind of
    // the cost row, not the category table dian.lei that is joined as d.
    return productlist::findColumns("c", "d", QString::fromLatin1(kFrom)).set("lei", "a.lei").set("jingshou", "e.ming");
}

}
