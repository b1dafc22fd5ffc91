/*
 * Describes the opening stock, partner and account lists for the list frame: their SQL, columns,
 * searching, totals and export. Nothing is queried here; each spec function fills a ListSpec and
 * returns it. The column keys must match the names that query.columns yields, and the filters and
 * find maps rely on the aliases a, b and c of the joins, so these have to change together. The
 * warehouse and the account kind are bound as values, while :userid is left for whoever runs the
 * query.
 */
#include "masterdata/OpeningLists.h"
#include "masterdata/ProductList.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "masterdata/Categories.h"
#include "masterdata/OpeningBalances.h"

namespace openinglists {

namespace {
// For kucun this gives "a.kucun" with ckid 0 and "COALESCE(w.kucun,0)" otherwise. The alias w is
// joined only for a ckid other than 0, so this test and the one in stockSpec must stay the same.
QString warehouseFigure(const QString& column, qint64 ckid)
{
    return ckid == 0 ? QStringLiteral("a.") + column : QStringLiteral("COALESCE(w.%1,0)").arg(column);
}
}

// The expressions for the three figures are built once and used for both the columns and the sums,
// so a total always speaks of the same warehouse as the rows above it.
ListSpec stockSpec(int pageSize, qint64 ckid, bool showCosts)
{
    const QString kucun = warehouseFigure(QStringLiteral("kucun"), ckid);
    const QString jia = warehouseFigure(QStringLiteral("jia"), ckid);
    const QString zonge = warehouseFigure(QStringLiteral("zonge"), ckid);
    ListSpec s;
    s.title = kStockTitle;
    s.query.columns = QStringLiteral("a.qckcid, b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, b.chandi, "
                                     "b.danwei, %1 AS kucun, %2 AS jia, %3 AS zonge")
                          .arg(kucun, jia, zonge);
    // The joins shared by listing, key picking and, outside SQLite, counting. The SQLite count
    // text below repeats them in another form, so a changed join must be changed there too. Its
    // unary + keeps SQLite from using an index for that term, which leaves the product to be found
    // by spid.
    const QString listed = QStringLiteral("dian.qckucun a JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid "
                                          "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=b.leiid");
    s.query.from = listed;
    // A LEFT JOIN, so that products without a row in this warehouse stay listed, with zeros. As it
    // drops no product, the texts for counting and key picking do without it.
    if (ckid != 0) {
        s.query.from += QStringLiteral(" LEFT JOIN dian.qcckkucun w ON w.userid=a.userid AND w.spid=a.spid AND w.ckid=:wh_ckid");
        s.query.bind(QStringLiteral("wh_ckid"), ckid);
        s.query.outerAliases = {QStringLiteral("w")};
    }
    // SQLite counts led by the opening rows, each product found by its key:
    // led by the products it looked each opening row up out of order (628 ms
    // against 68 ms at 100,000 products). A page's keys come from the rows
    // as listed, the products' indexes serving a title's order.
    s.query.countFrom = Database::engine() == Engine::SQLite
                            ? QStringLiteral("dian.qckucun a JOIN dian.shangpin b ON b.spid=a.spid AND +b.userid=a.userid "
                                             "JOIN dian.lei c ON c.userid=a.userid AND c.leiid=+b.leiid")
                            : listed;
    s.query.pickFrom = listed;
    s.query.ownRows = QStringLiteral("dian.shangpin b");
    // The same column as the order and the key below.
    s.query.ownKey = QStringLiteral("b.spid");
    // A product is listed with its opening row and its category.
    s.query.ownNeeds = productlist::listedNeeds(QStringLiteral("dian.qckucun a"));
    s.query.where = QStringLiteral("a.userid=:userid");
    // One opening row a product: the product's key orders and identifies it.
    s.query.orderBy = QStringLiteral("b.spid");
    s.query.key = QStringLiteral("b.spid");
    // Without showCosts both cost columns get width 0, the way the id columns below are kept out
    // of sight; the order of the columns stays the same.
    const int cost = showCosts ? twips::pixels(1000) : 0;
    // Not shown, but these are the two ids by which loadStock and saveStock find a product's
    // opening row.
    s.columns = {{"qckcid", "", 0}, {"spid", "", 0}};
    s.columns += productlist::stockProductColumns();
    // Held in a variable first because its width has to be replaced. The sum takes the SQL
    // expression, so it follows the chosen warehouse.
    ListColumn total = summedFigure("zonge", "商品总价", ListColumn::Money, zonge);
    total.width = cost;
    s.columns += {summedFigure("kucun", "商品库存", ListColumn::Number, kucun),
                  {"jia", QStringLiteral("进货均价"), cost, ListColumn::Number},
                  total};
    // The code stands at the left; the name and the item number as a plain grid has them.
    s.centreOnly({"quan", "fguige", "guige", "chandi", "danwei", "kucun", "jia", "zonge"});
    s.align({"bianma"}, Qt::AlignLeft);
    s.searchFields = productlist::kStockSearch;
    s.searchPrompt = productlist::kSearchPrompt;
    s.searchBox = true;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    // The same right that saveStock asks for.
    s.exportRight = opening::kFnStock;
    s.exportFolderName = QStringLiteral("导出期初库存列表");
    // The export has captions of its own: zonge is 商品总价 on the screen and 商品总额 here.
    s.exportColumns = {{"spming", "商品名称"}, {"bianma", "商品编码"}, {"huohao", "货号"}, {"quan", "类别"},
                       {"fguige", "辅助类别"}, {"guige", "规格"},     {"chandi", "产地"}, {"danwei", "单位"},
                       {"kucun", "商品库存"},  {"jia", "进货均价"},   {"zonge", "商品总额"}};
    return s;
}

// The position is the number of the switch, bianma being 0 and guige 3, so a column put in between
// would shift the ones after it.
QStringList switchedStockColumns() { return {"bianma", "huohao", "fguige", "guige"}; }

// The names are columns of the product, alias b in stockSpec, except the category name, which
// comes from the joined dian.lei.
find::ColumnMap stockFindColumns()
{
    return find::ColumnMap::same({"spming", "pinyin", "bianma", "huohao", "guige", "chandi"}, "b").set("quan", "c.quan");
}

// Needs the joins of stockSpec for b.leiid. For the category "A/B" it binds "A/B" itself and a
// prefix pattern for "A/B/"; the added slash lets "A/B/C" in and keeps "A/BC" out.
ListFilter stockCategoryFilter(const QString& quan)
{
    ListFilter f;
    f.where = categories::subtreeCondition(QStringLiteral("b.leiid"), QStringLiteral("cat"));
    f.bind("cat", quan).bind("cat_below", dialect::prefixPattern(quan + QLatin1Char('/')));
    return f;
}

ListSpec partnerSpec(int pageSize)
{
    ListSpec s;
    s.title = kPartnersTitle;
    s.titleSorts = false;  // in the order of the partners' ids
    // Both pairs are read for each partner, though savePartner fills only the one that fits the
    // partner's kind.
    s.query.columns = QStringLiteral("a.qcysfid, a.dwid, b.danwei, b.lei, b.tel, b.dizhi, a.yshou, a.yfu, a.yshoud, a.yfud");
    s.query.from = QStringLiteral("dian.qcdanwei a JOIN dian.danwei b ON b.userid=a.userid AND b.dwid=a.dwid");
    // Leaves out partner 0, which savePartner would refuse anyway.
    s.query.where = QStringLiteral("a.userid=:userid AND b.dwid<>0");
    s.query.orderBy = QStringLiteral("b.dwid");
    s.query.key = QStringLiteral("a.qcysfid");
    // The sums name a.yshou and the like in full, because dian.danwei has columns of the same
    // names and a bare name would be ambiguous in the join.
    s.columns = {{"qcysfid", "", 0},
                 {"dwid", "", 0},
                 {"danwei", QStringLiteral("名称"), twips::pixels(1800)},
                 {"lei", QStringLiteral("类别"), twips::pixels(1200)},
                 {"tel", QStringLiteral("联系电话"), twips::pixels(1200)},
                 {"dizhi", QStringLiteral("联系地址"), twips::pixels(1800)},
                 {"yshou", QStringLiteral("期初应收"), twips::pixels(1000), ListColumn::Money, "a.yshou", true},
                 {"yfu", QStringLiteral("期初应付"), twips::pixels(1000), ListColumn::Money, "a.yfu", true},
                 {"yshoud", QStringLiteral("期初应收到账"), twips::pixels(1200), ListColumn::Money, "a.yshoud", true},
                 {"yfud", QStringLiteral("期初应付到账"), twips::pixels(1200), ListColumn::Money, "a.yfud", true}};
    s.centreOnly({"lei", "yshou", "yfu", "yshoud", "yfud"});
    s.align({"tel"}, Qt::AlignLeft);
    // Pinyin and contact person can be searched although the list has no column for them.
    s.searchFields = {"b.danwei", "b.pinyin", "b.lianxiren"};
    s.searchPrompt = QStringLiteral("客户(单位)\\联系人\\按回车查询");
    s.searchBox = true;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = opening::kFnPartners;
    s.exportFolderName = QStringLiteral("导出期初应收应付");
    s.exportColumns = {{"danwei", "名称"},     {"lei", "类别"},     {"tel", "联系电话"},         {"dizhi", "联系地址"},
                       {"yshou", "期初应收"},  {"yfu", "期初应付"}, {"yshoud", "期初应收到账"}, {"yfud", "期初应付到账"}};
    return s;
}

// The names resolve to alias b, the dian.danwei row in the join of partnerSpec.
find::ColumnMap partnerFindColumns()
{
    return find::ColumnMap::same({"danwei", "pinyin", "lei", "yshou", "yshoud", "yfu", "yfud", "lianxiren", "tel", "dizhi"},
                                 "b");
}

// The second text is compared with kemu.lei as it stands, so it must match the stored kind
// exactly.
AccountScreen incomeScreen() { return {QStringLiteral("期初收入信息"), QStringLiteral("收入"), QStringLiteral("类别")}; }
AccountScreen expenseScreen() { return {QStringLiteral("期初支出信息"), QStringLiteral("支出"), QStringLiteral("属性")}; }

// One spec serves both screens; only the title, the kind of account and the caption of the third
// column differ.
ListSpec accountSpec(const AccountScreen& screen)
{
    ListSpec s;
    s.title = screen.title;
    s.titleSorts = false;  // by account, as entered
    s.query.columns = QStringLiteral("a.qckmid, a.kmid, b.shuxing, b.bianhao, b.kemu, a.jine, b.beizhu");
    s.query.from = QStringLiteral("dian.qckemu a JOIN dian.kemu b ON b.userid=a.userid AND b.kmid=a.kmid");
    s.query.where = QStringLiteral("a.userid=:userid AND b.lei=:km_lei");
    // Bound here because the condition above needs it in every run of this list.
    s.query.bind(QStringLiteral("km_lei"), screen.lei);
    s.query.orderBy = QStringLiteral("b.kmid");
    s.query.key = QStringLiteral("a.qckmid");
    s.columns = {{"qckmid", "", 0},
                 {"kmid", "", 0},
                 {"shuxing", screen.column3, twips::pixels(1000)},
                 {"bianhao", QStringLiteral("编号"), twips::pixels(1000)},
                 {"kemu", QStringLiteral("科目"), twips::pixels(1800)},
                 {"jine", QStringLiteral("金额"), twips::pixels(1000), ListColumn::Number, "a.jine", true},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1200)}};
    s.centreOnly({"shuxing", "bianhao", "jine"});
    // All accounts stand on one page, so there is a totals row but no page subtotal.
    s.setUnpaged();
    s.totalsRow = true;
    return s;
}

}  // namespace openinglists
