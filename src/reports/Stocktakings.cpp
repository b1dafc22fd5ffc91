/*
 * Builds the list descriptions from which the posted stocktakings and the lines of one of them are
 * shown and exported. listSpec and linesSpec each fill a ListSpec: the query text first, then the
 * grid columns, totals and export columns, which refer to the query's fields by name. A field
 * therefore has to keep the same name in the select list, the columns, the export list and the
 * alignment calls. ofPeriod supplies a condition written for the aliases of listSpec, and
 * linesSpec takes the number of the stocktaking whose lines are wanted.
 */
#include "reports/Stocktakings.h"

#include "masterdata/ProductList.h"

namespace stocktakings {

ListSpec listSpec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    // The differences are counted minus book: a book quantity of 10 and a count of 8 give shu3 =
    // -2. The names shu3 and jine3 exist only in the result, so the summed columns below repeat
    // the whole expression instead of the alias.
    s.query.columns = QStringLiteral("a.pdid, a.bianhao, c.cangku, b.ming AS jingshou, a.shu1, a.shu2, a.shu2-a.shu1 AS shu3, "
                                     "a.jine1, a.jine2, a.jine2-a.jine1 AS jine3, a.shijian, a.beizhu");
    // Inner joins: a stocktaking whose handler or warehouse row is gone is not listed.
    s.query.from = QStringLiteral("dian.pandian a JOIN dian.yuangong b ON b.userid=a.userid AND b.ygid=a.ygid1 "
                                  "JOIN dian.cangku c ON c.userid=a.userid AND c.ckid=a.ckid");
    // Every table carries userid. The joins compare it as well as the id, so a handler or
    // warehouse with the same id in another account is not matched. The value of :userid is not
    // bound here.
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.pdid");
    s.query.key = QStringLiteral("a.pdid");
    // The key column has no caption and width 0; it is there to identify the row, not to be read.
    s.columns = {{"pdid", "", 0},
                 {"bianhao", QStringLiteral("单据编号"), twips::pixels(1800)},
                 {"cangku", QStringLiteral("盘点仓库"), twips::pixels(1400)},
                 {"jingshou", QStringLiteral("经手人"), twips::pixels(1000)},
                 summedFigure("shu1", "库存总数", ListColumn::Number, "a.shu1"),
                 summedFigure("shu2", "盘点总数", ListColumn::Number, "a.shu2"),
                 summedFigure("shu3", "盈亏总数", ListColumn::Number, "a.shu2-a.shu1"),
                 summedFigure("jine1", "库存金额", ListColumn::Money, "a.jine1"),
                 summedFigure("jine2", "盘点金额", ListColumn::Money, "a.jine2"),
                 summedFigure("jine3", "盈亏金额", ListColumn::Money, "a.jine2-a.jine1"),
                 {"shijian", QStringLiteral("入账时间"), twips::pixels(1800), ListColumn::Date},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1200)}};
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出库存盘点");
    s.exportColumns = {{"bianhao", "单据编号"}, {"cangku", "盘点仓库"}, {"jingshou", "经手人"}, {"shu1", "库存总数"},
                       {"shu2", "盘点总数"},   {"shu3", "盈亏总数"},   {"jine1", "库存金额"}, {"jine2", "盘点金额"},
                       {"jine3", "盈亏金额"},  {"shijian", "入账时间"}, {"beizhu", "备注"}};
    s.align({"bianhao", "cangku", "beizhu"}, ListColumn::kGeneral);
    return s;
}

// The condition names a.shijian, so the filter fits only a query in which alias a has that column,
// as in listSpec. Without a period the filter is returned as constructed, with no condition set
// here.
ListFilter ofPeriod(const std::optional<dialect::Period>& period)
{
    ListFilter f;
    if (period)
        f.where = period->condition(f, QStringLiteral("a.shijian"), QStringLiteral("pd"));
    return f;
}

// Warehouse "A" and number "7" give "仓库:A   编号:7". The parts are joined with + and not through
// arg(), so a percent sign in a warehouse name stays as it is.
QString linesLabel(const QString& warehouse, const QString& number)
{
    return QStringLiteral("仓库:") + warehouse + QStringLiteral("   编号:") + number;
}

ListSpec linesSpec(int pageSize, const QString& number)
{
    ListSpec s;
    s.title = kLinesTitle;
    s.query.columns = QStringLiteral("a.djpdid, b.spming, b.bianma, b.huohao, b.guige, c.quan, b.fguige, b.chandi, b.danwei, "
                                     "a.shu1, a.shu2, a.shu2-a.shu1 AS shu3, a.jia, a.jine1, a.jine2, a.jine2-a.jine1 AS jine3, "
                                     "a.zzshijian, a.beizhu");
    // Inner joins: a line whose product or category row is gone is not shown.
    s.query.from = QStringLiteral("dian.djpandian a JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                                  "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid");
    // The number goes in as a bound value, not as part of the SQL text, so quotes in it cannot
    // change the statement. The placeholder and the name passed to bind must stay the same.
    s.query.where = QStringLiteral("a.userid=:userid AND a.bianhao=:pd_bianhao");
    s.query.bind(QStringLiteral("pd_bianhao"), number);
    s.query.orderBy = QStringLiteral("a.djpdid");
    s.query.key = QStringLiteral("a.djpdid");
    // The category column shows c.quan, but its expression is the id b.leiid, unlike the other
    // text columns, whose expression is the field they show.
    s.columns = {{"djpdid", "", 0},
                 {"spming", QStringLiteral("商品名称"), twips::pixels(1800), ListColumn::Text, "b.spming"},
                 {"bianma", QStringLiteral("商品编码"), twips::pixels(1500), ListColumn::Text, "b.bianma"},
                 {"huohao", QStringLiteral("货号"), twips::pixels(1200), ListColumn::Text, "b.huohao"},
                 {"guige", QStringLiteral("规格"), twips::pixels(1600), ListColumn::Text, "b.guige"},
                 {"quan", QStringLiteral("类别"), twips::pixels(1200), ListColumn::Text, "b.leiid"},
                 {"fguige", QStringLiteral("辅助类别"), twips::pixels(1200), ListColumn::Text, "b.fguige"},
                 {"chandi", QStringLiteral("产地"), twips::pixels(1000)},
                 {"danwei", QStringLiteral("单位"), twips::pixels(800)},
                 summedFigure("shu1", "库存数量", ListColumn::Number, "a.shu1"),
                 summedFigure("shu2", "盘点数量", ListColumn::Number, "a.shu2"),
                 summedFigure("shu3", "盈亏数量", ListColumn::Number, "a.shu2-a.shu1"),
                 {"jia", QStringLiteral("均价"), twips::pixels(1000), ListColumn::Number},
                 summedFigure("jine1", "库存金额", ListColumn::Money, "a.jine1"),
                 summedFigure("jine2", "盘点金额", ListColumn::Money, "a.jine2"),
                 summedFigure("jine3", "盈亏金额", ListColumn::Money, "a.jine2-a.jine1"),
                 {"zzshijian", QStringLiteral("入帐时间"), twips::pixels(1800), ListColumn::Date},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1400)}};
    s.searchFields = productlist::kStockSearch;
    s.searchBox = true;
    s.searchPrompt = kLinesSearchPrompt;
    s.searchTip = QStringLiteral("此处输入商品名、编码、货号或规格按回车键查询..");
    s.setPageSize(pageSize);
    s.totalsRow = true;
    // The right that opens the lines: no function "库存盘点明细" is ever granted.
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出库存盘点明细");
    // The export has its own captions: danwei is "单位" in the grid but "计量单位" in the exported file.
    // A changed grid caption does not carry over to this list.
    s.exportColumns = {{"spming", "商品名称"}, {"bianma", "商品编码"},  {"huohao", "货号"},       {"guige", "规格"},
                       {"quan", "类别"},       {"fguige", "辅助类别"},  {"chandi", "产地"},       {"danwei", "计量单位"},
                       {"shu1", "库存数量"},   {"shu2", "盘点数量"},    {"shu3", "盈亏数量"},     {"jia", "均价"},
                       {"jine1", "库存金额"},  {"jine2", "盘点金额"},   {"jine3", "盈亏金额"},    {"zzshijian", "入帐时间"},
                       {"beizhu", "备注"}};
    s.align({"huohao", "beizhu"}, ListColumn::kGeneral);
    s.align({"spming", "bianma"}, Qt::AlignLeft);
    return s;
}

// The names must match fields in the columns of linesSpec; a field renamed there has to be renamed
// here too, or its switch no longer refers to a column.
QList<QPair<int, QString>> linesSwitchedColumns()
{
    return {{1, QStringLiteral("bianma")}, {2, QStringLiteral("huohao")}, {3, QStringLiteral("quan")},
            {4, QStringLiteral("fguige")}};
}

}
