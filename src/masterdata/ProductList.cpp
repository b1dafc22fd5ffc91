/*
 * Describes product lists for the list frame and the find dialog; nothing here runs a query. spec
 * gives the complete product list, while the other functions supply parts from which lists and
 * searches are put together. The parts are SQL fragments tied to table aliases: in spec the
 * product is "a" and its category "b", in the stock lists the product is "b" and the category "c".
 * A fragment fits only a FROM clause that uses the same aliases.
 */
#include "masterdata/ProductList.h"

#include "data/Dialect.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"

using namespace mastertexts;

namespace productlist {

// A field is tied together by its name: one added to the list has to stand in the SELECT columns
// and in s.columns, and in exportColumns if it is to be exported. spid is selected for its value
// alone and has a width of 0. The category column shows the path quan but names a.leiid for
// sorting, so it sorts by id and not by path.
ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = QStringLiteral("商品信息");
    // A product whose category row is missing is still counted and listed.
    s.query.columns = QStringLiteral("a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, a.danwei, "
                                     "a.chandi, a.linshou, a.zhekou, a.chengjiao, a.huiyuanjia, a.pifajia");
    // The join compares userid as well as leiid, so a category of another account cannot be
    // matched.
    s.query.from = QStringLiteral("dian.shangpin a LEFT JOIN dian.lei b ON b.userid=a.userid AND b.leiid=a.leiid");
    // leiid is the category's key: the count needs the products alone.
    s.query.countFrom = QStringLiteral("dian.shangpin a");
    // "b" is the side of the outer join that countFrom leaves out; a condition that uses it cannot
    // be answered from countFrom alone.
    s.query.outerAliases = {QStringLiteral("b")};
    s.query.where = QStringLiteral("a.userid=:userid");
    // spid is the product's key, so the order has no ties, and no product can change places with
    // an equal one between two pages.
    s.query.orderBy = QStringLiteral("a.spid");
    s.query.key = QStringLiteral("a.spid");
    // "选中" holds the ticks of the batch delete and shows in that mode only.
    s.columns = {{kTickField, QStringLiteral("选中"), twips::pixels(600)},
                 {"spid", "", 0},
                 {"spming", QStringLiteral("商品名称"), twips::pixels(1800), ListColumn::Text, "a.spming"},
                 {"bianma", QStringLiteral("商品编码"), twips::pixels(1500), ListColumn::Text, "a.bianma"},
                 {"huohao", QStringLiteral("货号"), twips::pixels(1200), ListColumn::Text, "a.huohao"},
                 {"quan", QStringLiteral("类别"), twips::pixels(1600), ListColumn::Text, "a.leiid"},
                 {"fguige", QStringLiteral("辅助类别"), twips::pixels(1200), ListColumn::Text, "a.fguige"},
                 {"guige", QStringLiteral("规格"), twips::pixels(1200), ListColumn::Text, "a.guige"},
                 {"danwei", QStringLiteral("计量单位"), twips::pixels(800)},
                 {"chandi", QStringLiteral("产地"), twips::pixels(1000), ListColumn::Text, "a.chandi"},
                 {"linshou", QStringLiteral("零售价"), twips::pixels(1000)},
                 {"zhekou", QStringLiteral("折扣"), twips::pixels(1000)},
                 {"chengjiao", QStringLiteral("成交价"), twips::pixels(1000)},
                 {"huiyuanjia", QStringLiteral("会员价"), twips::pixels(1000)},
                 {"pifajia", QStringLiteral("批发价"), twips::pixels(1000)}};
    // The code stands at the left; the name, the item number and the origin
    // as a plain grid has them (an item number 10023 at the right).
    s.centreOnly({kTickField, "quan", "fguige", "guige", "danwei", "linshou", "zhekou", "chengjiao", "huiyuanjia",
                  "pifajia"});
    s.align({"bianma"}, Qt::AlignLeft);
    s.blankRowWhenEmpty = true;
    // a.pinyin is searched although it is neither selected nor shown: typing the initials of a
    // name finds the product.
    s.searchFields = {"a.spming", "a.pinyin", "a.bianma", "a.huohao", "a.guige"};
    s.searchPrompt = kSearchPrompt;
    s.searchBox = true;
    s.setPageSize(pageSize);
    s.exportRight = kFnProducts;
    s.exportFolderName = QStringLiteral("导出商品信息");
    s.exportColumns = {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "货号"},  {"quan", "类别"},
                       {"fguige", "辅助类别"}, {"guige", "规格"},   {"danwei", "计量单位"}, {"chandi", "产地"},
                       {"linshou", "零售价"}, {"zhekou", "折扣"},   {"chengjiao", "成交价"}, {"huiyuanjia", "会员价"},
                       {"pifajia", "批发价"}};
    return s;
}

QList<OwnRowNeed> listedNeeds(const QString& table, const QString& test)
{
    // The first need is the product's row in `table`, found by spid; the second is its category,
    // found by leiid. `test` applies to the first alone, and the category only has to exist.
    return {{table, QStringLiteral("a.spid"), QStringLiteral("spid"), test},
            {QStringLiteral("dian.lei c"), QStringLiteral("c.leiid"), QStringLiteral("leiid"), {}}};
}

QList<ListColumn> stockProductColumns()
{
    // The category names the product's own b.leiid for sorting and so needs no column of the
    // category table there. The origin stands before the unit here, the reverse of the product
    // list.
    return {{"spming", QStringLiteral("商品名称"), twips::pixels(1800), ListColumn::Text, "b.spming"},
            {"bianma", QStringLiteral("商品编码"), twips::pixels(1500), ListColumn::Text, "b.bianma"},
            {"huohao", QStringLiteral("货号"), twips::pixels(1200), ListColumn::Text, "b.huohao"},
            {"quan", QStringLiteral("类别"), twips::pixels(1600), ListColumn::Text, "b.leiid"},
            {"fguige", QStringLiteral("辅助类别"), twips::pixels(1200), ListColumn::Text, "b.fguige"},
            {"guige", QStringLiteral("规格"), twips::pixels(1200), ListColumn::Text, "b.guige"},
            {"chandi", QStringLiteral("产地"), twips::pixels(1000)},
            {"danwei", QStringLiteral("单位"), twips::pixels(800)}};
}

// Matches the category itself by its exact path and everything below it by a prefix. The slash is
// added before the pattern is made, so that "A" takes in "A/B" but not "AB". The bound names
// belong to the "cat" handed to subtreeCondition; changing one means changing the others.
ListFilter categoryFilter(const QString& quan, const QString& leiidColumn)
{
    ListFilter f;
    f.where = categories::subtreeCondition(leiidColumn, QStringLiteral("cat"));
    f.bind("cat", quan).bind("cat_below", dialect::prefixPattern(quan + QLatin1Char('/')));
    // A generic plan cannot use the path index for a bound prefix pattern.
    f.planForValues = true;
    return f;
}

find::ColumnMap findColumns(const QString& product, const QString& category, const QString& from)
{
    // The listed fields keep their names under the product's alias, and only the path comes from
    // the category: with "a" and "b", spming becomes a.spming and quan becomes b.quan.
    return find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi", "fguige"}, product)
        .set(QStringLiteral("quan"), category + QStringLiteral(".quan"))
        .searchIn(from);
}

}
