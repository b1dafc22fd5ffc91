/*
 * Builds the paged list of sales lines and the conditions that narrow it. spec() sets up the
 * query, its columns, totals and export, with countStatement() as the source of the count and the
 * totals. handOverFilter() turns a report request into a condition, and ofQuery() does so for the
 * fields of a query; both write against the table aliases of kFrom, so a change of alias there has
 * to be carried through them. The rest makes captions and looks up names by id.
 */
#include "reports/SalesLines.h"
#include "masterdata/ProductList.h"
#include "reports/StockMovements.h"

#include <QSqlRecord>

namespace saleslines {

namespace {
// Outer joins on unique keys: the count and a page's rows come from the line
// table alone unless a condition names a joined table, and a line whose
// sale method or warehouse row is missing is still listed. A retail line
// joins the shared partner row 0, which belongs to no account (its userid
// is 0): the account the partner is looked up under is chosen first, so
// that each line finds its partner by the (userid, dwid) key; an OR of
// the two accounts made PostgreSQL hash every partner of the store for
// each page.
const char* kFrom = "dian.spxsmingxi a "
                    "LEFT JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                    "LEFT JOIN dian.lei h ON h.userid=b.userid AND h.leiid=b.leiid "
                    "LEFT JOIN dian.dian c ON c.userid=a.userid AND c.did=a.did "
                    "LEFT JOIN dian.yuangong d ON d.userid=a.userid AND d.ygid=a.ygid1 "
                    "LEFT JOIN dian.spxsfangshi e ON e.userid=a.userid AND e.fsid=a.fsid "
                    "LEFT JOIN dian.cangku f ON f.userid=a.userid AND f.ckid=a.ckid "
                    "LEFT JOIN dian.danwei g ON g.userid=(CASE WHEN a.dwid=0 THEN 0 ELSE a.userid END) AND g.dwid=a.dwid";

// A line that takes goods back counts its amounts negative.
QString signedAmount(const char* column)
{
    // Both places of %1 take the same bare column name of the line table. With tuihuo 2 and jine
    // 50 the expression gives -50, with tuihuo 0 it gives 50.
    return QStringLiteral("CASE WHEN a.tuihuo<>0 THEN -a.%1 ELSE a.%1 END").arg(QLatin1String(column));
}

// Count and totals over the filtered lines, reversed lines counting 0. The
// cash of a sales document stands on each of its lines: it counts on the
// document's first line in the list's order, found by a window over the
// filtered lines, so that a search that keeps one line still counts it.
Sql countStatement(const PagedQuery& q)
{
    // The inner query numbers each document's lines by id, and the outer one sums. A document of
    // three lines that each hold a jine2 of 100 adds 100, through the line with nth=1; three such
    // lines of the two retail kinds add 300, since each_line lets every one count. COALESCE turns
    // the sums over no lines into 0. All four texts go in with one arg() call, so a percent sign
    // and digit inside the filter is not taken for a marker.
    const QString text =
        QStringLiteral("SELECT count(*) AS record_count, "
                       "COALESCE(sum(CASE WHEN t.hong=0 THEN t.xiaoshou ELSE 0 END),0) AS xiaoshou, "
                       "COALESCE(sum(CASE WHEN t.hong=0 THEN t.tuihuo ELSE 0 END),0) AS tuihuo, "
                       "COALESCE(sum(CASE WHEN t.hong=0 THEN t.jine ELSE 0 END),0) AS jine, "
                       "COALESCE(sum(CASE WHEN t.hong=0 AND (t.each_line=1 OR t.nth=1) THEN t.jine2 ELSE 0 END),0) AS jine2 "
                       "FROM (SELECT a.hong, a.xiaoshou, a.tuihuo, %1 AS jine, %2 AS jine2, "
                       "CASE WHEN a.lei=:sl_retail OR a.lei=:sl_retailback THEN 1 ELSE 0 END AS each_line, "
                       "row_number() OVER (PARTITION BY a.lei, a.bianhao ORDER BY a.xsmxid) AS nth "
                       "FROM %3 WHERE %4) t")
            .arg(signedAmount("jine"), signedAmount("jine2"), q.countingFrom(), q.filter());
    Sql s = q.statement(text);
    s.bind(QStringLiteral("sl_retail"), kRetailSale).bind(QStringLiteral("sl_retailback"), kRetailReturn);
    return s;
}

QString nameOf(AdoConnBase& conn, const char* statement, qint64 id)
{
    // An id of zero or less gives an empty name without asking the database.
    if (id <= 0)
        return {};
    return conn.Scalar(Sql(QString::fromLatin1(statement)).bind("id", id)).toString();
}
}

ListSpec spec(int pageSize, const Scope& scope)
{
    ListSpec s;
    s.title = kTitle;
    // jine and jine2 carry the sign for the grid, while the same columns unsigned follow as
    // jine_stored and jine2_stored for the export.
    s.query.columns = QStringLiteral("a.xsmxid, a.lei, a.bianhao, g.danwei, b.spming, b.bianma, b.huohao, h.quan, "
                                     "b.fguige, b.guige, b.chandi, b.danwei AS jldanwei, c.ming AS dian, "
                                     "d.ming AS jingshou, e.fangshi, f.cangku, a.xiaoshou, a.tuihuo, ")
                      + signedAmount("jine") + QStringLiteral(" AS jine, ") + signedAmount("jine2")
                      + QStringLiteral(" AS jine2, a.shijian, a.beizhu, a.hong, a.jine AS jine_stored, "
                                       "a.jine2 AS jine2_stored");
    s.query.from = QString::fromLatin1(kFrom);
    // The count can start from the line table alone because the joins add no rows and drop none.
    // An alias joined in kFrom has to be listed here too, as a condition may name it while the
    // count's own FROM does not hold it.
    s.query.countFrom = QStringLiteral("dian.spxsmingxi a");
    s.query.outerAliases = {QStringLiteral("b"), QStringLiteral("h"), QStringLiteral("c"), QStringLiteral("d"),
                            QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    // Lines kept unsettled (hong 2) are no sales yet: a test of the rows no index serves.
    s.query.rowTest = QStringLiteral("a.hong<>2");
    // The terms are joined with AND further down, so one that contains an OR needs its own
    // parentheses.
    QStringList where{QStringLiteral("a.userid=:userid AND ") + s.query.rowTest};
    if (scope.period) {
        // The condition is kept in a variable because the query needs the identical text twice, in
        // its filter and in periodKeys. Without a period neither is set and the list covers all
        // times.
        const QString test = scope.period->condition(s.query, QStringLiteral("a.shijian"), QStringLiteral("sl"));
        where << test;
        s.query.periodKeys = keybounds::PeriodKeys{{QStringLiteral("dian.spxsmingxi"), QStringLiteral("xsmxid"), {}},
                                                   *scope.period, QStringLiteral("a.xsmxid"), QStringLiteral("slk"), test};
    }
    // A condition that is never true keeps the statements valid: the list has no rows, and the
    // count and totals come out as 0.
    if (scope.nothing)
        where << QStringLiteral("1=0");
    s.query.where = where.join(QStringLiteral(" AND "));
    // countStatement() numbers a document's lines by this same column. Change the two together, or
    // the line that carries the cash is no longer the first one listed.
    s.query.orderBy = QStringLiteral("a.xsmxid");
    s.query.key = QStringLiteral("a.xsmxid");
    // Not sortable: the lines stay in the order they were written.
    s.columns = {{"xsmxid", "", 0},
                 {"lei", QStringLiteral("单据类别"), twips::pixels(1200)},
                 {"bianhao", QStringLiteral("单据编号"), twips::pixels(1800)},
                 {"danwei", QStringLiteral("客户单位"), twips::pixels(1800)},
                 {"spming", QStringLiteral("商品名称"), twips::pixels(1800)},
                 {"bianma", QStringLiteral("商品编码"), twips::pixels(1500)},
                 {"huohao", QStringLiteral("商品货号"), twips::pixels(1200)},
                 {"quan", QStringLiteral("商品类别"), twips::pixels(1600)},
                 {"fguige", QStringLiteral("辅助类别"), twips::pixels(1200)},
                 {"guige", QStringLiteral("商品规格"), twips::pixels(1200)},
                 {"chandi", QStringLiteral("产地"), twips::pixels(1000)},
                 {"jldanwei", QStringLiteral("计量单位"), twips::pixels(800)},
                 {"dian", QStringLiteral("销售门店"), twips::pixels(1600)},
                 {"jingshou", QStringLiteral("经手人"), twips::pixels(1200)},
                 {"fangshi", QStringLiteral("销售方式"), twips::pixels(1200)},
                 {"cangku", QStringLiteral("发货仓库"), twips::pixels(1400)},
                 {"xiaoshou", QStringLiteral("销售数量"), twips::pixels(1000), ListColumn::Number, QString(), true},
                 {"tuihuo", QStringLiteral("退货数量"), twips::pixels(1000), ListColumn::Number, QString(), true},
                 {"jine", QStringLiteral("销售金额"), twips::pixels(1000), ListColumn::Number, QString(), true, 2},
                 {"jine2", QStringLiteral("销售现金"), twips::pixels(1000), ListColumn::Number, QString(), true, 2},
                 {"shijian", QStringLiteral("交易时间"), twips::pixels(1800), ListColumn::Time},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1600)},
                 {"hong", QString(), 0, ListColumn::Integer},
                 {"jine_stored", QString(), 0, ListColumn::Number},
                 {"jine2_stored", QString(), 0, ListColumn::Number}};
    s.searchFields = productlist::kStockSearch;
    s.searchBox = true;
    s.searchPrompt = productlist::kSearchPrompt;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    // This names the zero-width hong column above, which therefore has to stay in the select list.
    s.reversedField = QStringLiteral("hong");
    s.countStatement = countStatement;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品销售明细");
    // The grid leaves out only lines with hong 2, the export every line where hong is not 0.
    // Reversed lines are thus listed on screen but not exported, and the export can hold fewer
    // rows than the count says.
    s.exportWhere = QStringLiteral("a.hong=0");
    // Amounts go as stored, without the sign of the grid.
    s.exportColumns = {{"lei", "单据类别"},   {"bianhao", "单据编号"},     {"danwei", "客户单位"},
                       {"spming", "商品名称"}, {"bianma", "商品编码"},      {"huohao", "商品货号"},
                       {"guige", "规格"},      {"quan", "类别"},            {"fguige", "辅助类别"},
                       {"chandi", "产地"},     {"jldanwei", "单位"},        {"dian", "销售门店"},
                       {"jingshou", "经手人"}, {"fangshi", "销售方式"},     {"cangku", "发货仓库"},
                       {"xiaoshou", "销售数量"}, {"tuihuo", "退货数量"},   {"jine_stored", "销售金额"},
                       {"jine2_stored", "销售现金"}, {"shijian", "交易时间"}, {"beizhu", "备注"}};
    s.align({"bianhao", "danwei", "spming", "guige", "chandi", "dian", "cangku", "beizhu"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

// Returns false for a tag it does not know and then leaves *filter as it was; on a match it
// replaces the whole filter. The conditions test only columns of the line table, so they bring no
// join into the count.
bool handOverFilter(const ReportRequest& r, ListFilter* filter)
{
    ListFilter f;
    if (r.tag == QLatin1String("xiaoshou")) {
        f.where = QStringLiteral("a.spid=:sl_spid");
        f.bind(QStringLiteral("sl_spid"), r.spid);
        // Without a store id above 0 the product's lines of all stores are meant, so no store
        // condition is added.
        if (r.did > 0) {
            f.where += QStringLiteral(" AND a.did=:sl_did");
            f.bind(QStringLiteral("sl_did"), r.did);
        }
    } else if (r.tag == QLatin1String("danwei")) {
        // The id is used unchecked: 0 selects the retail lines, which stand under the shared
        // partner row 0.
        f.where = QStringLiteral("a.dwid=:sl_dwid");
        f.bind(QStringLiteral("sl_dwid"), r.dwid);
    } else if (r.tag == QLatin1String("yeji")) {
        f.where = QStringLiteral("a.ygid1=:sl_ygid");
        f.bind(QStringLiteral("sl_ygid"), r.ygid);
    } else {
        return false;
    }
    *filter = f;
    return true;
}

// Each filled field adds one term and its bound values, and the terms are joined with AND. With
// every field empty the condition is empty as well and narrows nothing. The dates of the query are
// not looked at here; periodOf() handles them.
ListFilter ofQuery(Engine engine, const Query& q)
{
    ListFilter f;
    QStringList where;
    const auto bind = [&](const QVariant& v) { return f.bindNext(QStringLiteral("sq"), v); };
    const QString from = QString::fromLatin1(kFrom);
    if (!q.product.isEmpty())
        where << f.contains(engine, {"b.spming", "b.bianma", "b.guige", "b.pinyin", "b.huohao"}, q.product, from, "sq");
    // Only the category is trimmed before the test, so blanks alone count as no category, while in
    // the other fields a blank is already a condition.
    if (!q.category.trimmed().isEmpty()) {
        const ListFilter c = stockmoves::categoryOfTyped(q.category, QStringLiteral("b.leiid"));
        where << c.where;
        // The category's condition comes from a filter of its own, so its values have to be taken
        // over too, or the text would name parameters without a value.
        f.binds += c.binds;
    }
    // These fields have to match in full, unlike the warehouse and customer below, which go
    // through contains(). Only the column names of this table enter the text; the values are
    // bound. A line whose store, method or handler row is missing has NULL there and drops out
    // once that field is filled, although the unfiltered list shows it.
    const QList<QPair<const char*, QString>> equal{
        {"c.ming", q.store}, {"a.lei", q.kind}, {"e.fangshi", q.method}, {"d.ming", q.handler}};
    for (const auto& [column, value] : equal)
        if (!value.isEmpty())
            where << QLatin1String(column) + QLatin1Char('=') + bind(value);
    if (!q.warehouse.isEmpty())
        where << f.contains(engine, {"f.cangku"}, q.warehouse, from, "sq");
    if (!q.customer.isEmpty())
        where << f.contains(engine, {"g.danwei"}, q.customer, from, "sq");
    f.where = where.join(QStringLiteral(" AND "));
    return f;
}

dialect::Period periodOf(const Query& q) { return dialect::Period::days(q.from, q.to); }

QString productCaption(const QString& name) { return QStringLiteral("商品:") + name; }
QString storeCaption(const QString& name) { return QStringLiteral("门店:") + name; }
QString handlerCaption(const QString& name) { return QStringLiteral("经手人:") + name; }

// Without a period the year and month are ignored.
QString periodCaption(const std::optional<dialect::Period>& period, int year, int month)
{
    return period ? stockmoves::periodCaption(period, year, month) : kAllTimes;
}

// Tests the account along with the id, as the three lookups below do, so an id of another account
// finds no name.
QString productName(AdoConnBase& conn, qint64 spid)
{
    return nameOf(conn, "SELECT spming FROM dian.shangpin WHERE spid=:id AND userid=:userid", spid);
}

QString storeName(AdoConnBase& conn, qint64 did)
{
    return nameOf(conn, "SELECT ming FROM dian.dian WHERE did=:id AND userid=:userid", did);
}

QString employeeName(AdoConnBase& conn, qint64 ygid)
{
    return nameOf(conn, "SELECT ming FROM dian.yuangong WHERE ygid=:id AND userid=:userid", ygid);
}

// Partner 0, under which retail lines stand, gives an empty name, because nameOf() stops at ids
// below 1.
QString partnerName(AdoConnBase& conn, qint64 dwid)
{
    return nameOf(conn, "SELECT danwei FROM dian.danwei WHERE dwid=:id AND userid=:userid", dwid);
}

// The names come in the order of their ids. ofQuery() compares a chosen method with the stored
// text in full, so they are passed on unaltered.
QStringList saleMethods(AdoConnBase& conn)
{
    QStringList out;
    conn.ForEach(Sql("SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid"),
                 [&](const QSqlRecord& r) {
                     out << r.value(0).toString();
                     return true;
                 });
    return out;
}

}
