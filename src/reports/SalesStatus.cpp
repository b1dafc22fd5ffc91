#include "reports/SalesStatus.h"

#include "masterdata/ProductList.h"
#include "reports/SummedFigure.h"

namespace salesstatus {

ListSpec spec(int pageSize, qint64 did)
{
    ListSpec s;
    s.title = kTitle;
    // shangpin leads so that its own indexes serve the order, the search and
    // the category; the unary plus keeps SQLite from driving the statement
    // from the small category table.
    QString figures = QStringLiteral("dian.spxs a ON a.userid=b.userid AND a.spid=b.spid");
    if (did > 0) {
        figures = QStringLiteral("dian.spxsdian a ON a.userid=b.userid AND a.spid=b.spid AND a.did=:did");
        s.query.bind(QStringLiteral("did"), did);
    }
    s.query.columns = QStringLiteral("b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, "
                                     "b.danwei, a.shu, a.junjia, a.jine");
    s.query.from = QStringLiteral("dian.shangpin b JOIN ") + figures
        + QStringLiteral(" JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid");
    s.query.where = QStringLiteral("b.userid=:userid");
    s.query.orderBy = QStringLiteral("b.spid");
    s.query.key = QStringLiteral("b.spid");
    s.columns = {{"spid", "", 0}};
    s.columns += productlist::stockProductColumns();
    // Only the product's titles sort.
    s.columns += {summedFigure("shu", "销售数量", ListColumn::Number, QStringLiteral("a.shu")),
                  {"junjia", QStringLiteral("销售均价"), 100, ListColumn::Number},
                  summedFigure("jine", "销售金额", ListColumn::Money, QStringLiteral("a.jine"))};
    s.searchFields = productlist::kStockSearch;
    s.searchPrompt = productlist::kSearchPrompt;
    s.pageSize = pageSize > 0 ? pageSize : 100;
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品销售状况");
    // What the screen lists, in product order, every column whatever the switches.
    s.exportColumns = productExportColumns();
    s.exportColumns += {{"shu", "销售数量"}, {"junjia", "销售均价"}, {"jine", "销售金额"}};
    s.exportOrderBy = QStringLiteral("b.spid");
    return s;
}

QList<ExportColumn> productExportColumns()
{
    return {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "商品货号"}, {"quan", "类别"},
            {"fguige", "辅助类别"}, {"guige", "规格"},     {"chandi", "产地"},     {"danwei", "单位"}};
}

find::ColumnMap productFindColumns(const QString& from)
{
    return find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi", "fguige"}, "b")
        .set("quan", "c.quan")
        .searchIn(from);
}

}
