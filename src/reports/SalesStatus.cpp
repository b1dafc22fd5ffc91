/*
 * Builds the list of products with their sales figures, and the product columns and find fields
 * that go with it. The store decides which statistics table is joined as a; products stay under b
 * and categories under c in either case, so columns, search and export need no second version.
 */
#include "reports/SalesStatus.h"

#include "masterdata/ProductList.h"
#include "reports/ProductFigures.h"

namespace salesstatus {

ListSpec spec(int pageSize, qint64 did)
{
    ListSpec s;
    s.title = kTitle;
    // All stores' figures, or one store's.
    const char* table = "dian.spxs";
    QString on;
    // The bind is made only together with the text that names :did; for all stores neither exists.
    if (did > 0) {
        table = "dian.spxsdian";
        on = QStringLiteral(" AND a.did=:did");
        s.query.bind(QStringLiteral("did"), did);
    }
    const productfigures::Joins joins = productfigures::joins(table, on);
    s.query.columns = QStringLiteral("b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, "
                                     "b.danwei, a.shu, a.junjia, a.jine");
    s.query.from = joins.listed;
    // Comes after the FROM text is set and takes the same joins, so that the account condition
    // fits the tables joined.
    productfigures::filterAccount(s.query, joins);
    s.query.orderBy = QStringLiteral("b.spid");
    s.query.key = QStringLiteral("b.spid");
    s.columns = {{"spid", "", 0}};
    // The average price between the two summed figures is a plain column: adding up averages would
    // give no meaningful total.
    s.columns += productlist::stockProductColumns();
    // Only the product's titles sort.
    s.columns += {summedFigure("shu", "销售数量", ListColumn::Number, QStringLiteral("a.shu")),
                  {"junjia", QStringLiteral("销售均价"), twips::pixels(1000), ListColumn::Number},
                  summedFigure("jine", "销售金额", ListColumn::Money, QStringLiteral("a.jine"))};
    s.searchFields = productlist::kStockSearch;
    s.searchBox = true;
    s.searchPrompt = productlist::kSearchPrompt;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品销售状况");
    // What the screen lists, in product order, every column whatever the switches.
    s.exportColumns = productExportColumns();
    // Appended after the shared product columns, so the figures stand last in the sheet as they do
    // on screen.
    s.exportColumns += {{"shu", "销售数量"}, {"junjia", "销售均价"}, {"jine", "销售金额"}};
    s.exportOrderBy = QStringLiteral("b.spid");
    s.align({"spming", "guige", "chandi"}, ListColumn::kGeneral);
    s.align({"bianma"}, Qt::AlignLeft);
    return s;
}

QList<ExportColumn> productExportColumns()
{
    return {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "商品货号"}, {"quan", "类别"},
            {"fguige", "辅助类别"}, {"guige", "规格"},     {"chandi", "产地"},     {"danwei", "单位"}};
}

find::ColumnMap productFindColumns(const QString& from)
{
    // The listed fields are taken from the product alias b; the category path quan lives in
    // another table and is set to c by itself.
    return find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi", "fguige"}, "b")
        .set("quan", "c.quan")
        .searchIn(from);
}

}
