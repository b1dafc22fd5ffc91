/*
 * Describes four lists as ListSpec values: the query, the columns shown, the search fields and,
 * for some, totals and export. Nothing is queried here; each function fills a spec and returns it.
 * Partners and customers share one function, where the kind selects the filter, the captions and
 * the side of the amounts, while employees and accounts come unpaged. The specs bind :kind_lei
 * themselves where they use it and leave :userid unbound. A column's name repeats a column or
 * alias of the select list, so the two have to change together.
 */
#include "masterdata/PartnerList.h"

#include "masterdata/PartnerTexts.h"

using namespace partnertexts;

namespace partnerlist {

ListSpec spec(const QString& kind, int pageSize)
{
    // Any kind other than the customer one is treated as the partner list.
    const bool customers = kind == kKindCustomer;
    // Both sides stay in the column list and the width decides which is seen: for customers yshou,
    // yshoud and cha1 get 1000 twips, and yfu, yfud and cha2 get 0.
    const int receivable = customers ? twips::pixels(1000) : 0;
    const int payable = customers ? 0 : twips::pixels(1000);
    ListSpec s;
    s.title = kind;
    s.titleSorts = false;  // always in the order of their ids (newest first after an add)
    // cha1 and cha2 are the amounts still open, worked out by the query: yshou 500 and yshoud 200
    // give a cha1 of 300. As they are not stored, they cannot fall behind the amounts they come
    // from.
    s.query.columns = QStringLiteral("a.dwid, a.danwei, a.lei, a.pinyin, a.dizhi, a.tel, a.fax, a.youbian, a.youjian, "
                                     "a.lianxiren, a.kaihu, a.zhanghao, a.shuihao, a.yshou, a.yfu, a.yshoud, a.yfud, "
                                     "(a.yshou-a.yshoud) AS cha1, (a.yfu-a.yfud) AS cha2, a.beizhu");
    s.query.from = QStringLiteral("dian.danwei a");
    // The shared row 0 ("no partner") never shows.
    s.query.where = QStringLiteral("a.userid=:userid AND a.dwid<>0 AND a.lei=:kind_lei");
    // The stored lei is not the kind's own text: the kind "客户信息" filters on "客户".
    s.query.bind(QStringLiteral("kind_lei"), customers ? kLeiCustomer : kLeiPartner);
    s.query.orderBy = QStringLiteral("a.dwid");
    s.query.key = QStringLiteral("a.dwid");
    // Money columns carry the SQL expression behind them. For cha1 and cha2 that is the
    // subtraction itself, because standard SQL does not let a WHERE clause or an aggregate of the
    // same SELECT refer to a select alias.
    s.columns = {{"dwid", "", 0},
                 {"danwei", customers ? QStringLiteral("客户全称") : QStringLiteral("单位全称"), twips::pixels(1800), ListColumn::Text, "a.danwei"},
                 {"lei", QStringLiteral("类别"), twips::pixels(800)},
                 {"pinyin", "", 0},
                 {"dizhi", QStringLiteral("地址"), twips::pixels(1800)},
                 {"tel", QStringLiteral("联系电话"), twips::pixels(1200)},
                 {"fax", QStringLiteral("传真"), twips::pixels(1000)},
                 {"youbian", QStringLiteral("邮编"), twips::pixels(1000)},
                 {"youjian", QStringLiteral("电子邮件"), twips::pixels(1200)},
                 {"lianxiren", QStringLiteral("联系人"), twips::pixels(1000)},
                 {"kaihu", QStringLiteral("开户行"), twips::pixels(1200)},
                 {"zhanghao", QStringLiteral("账号"), twips::pixels(1200)},
                 {"shuihao", QStringLiteral("税号"), twips::pixels(1200)},
                 {"yshou", QStringLiteral("应收金额"), receivable, ListColumn::Money, "a.yshou", true},
                 {"yfu", QStringLiteral("应付金额"), payable, ListColumn::Money, "a.yfu", true},
                 {"yshoud", QStringLiteral("应收到账"), receivable, ListColumn::Money, "a.yshoud", true},
                 {"yfud", QStringLiteral("应付到账"), payable, ListColumn::Money, "a.yfud", true},
                 {"cha1", QStringLiteral("应收欠款"), receivable, ListColumn::Money, "(a.yshou-a.yshoud)", true},
                 {"cha2", QStringLiteral("应付欠款"), payable, ListColumn::Money, "(a.yfu-a.yfud)", true},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1000)}};
    // Names the amount columns of both sides, so one call serves either kind.
    s.centreOnly({"lei", "lianxiren", "yshou", "yfu", "yshoud", "yfud", "cha1", "cha2"});
    // The initials in a.pinyin are searched as well, although that column has no width and the
    // prompt does not mention it.
    s.searchFields = {"a.danwei", "a.pinyin", "a.lianxiren"};
    s.searchPrompt = customers ? QStringLiteral("客户\\联系人\\按回车查询") : QStringLiteral("单位\\联系人\\按回车查询");
    s.searchBox = true;
    s.setPageSize(pageSize);
    // The page's sums, then the whole list's, in all six amount columns.
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    // The kind doubles as the name of the rights function, so partners and customers are tested
    // separately.
    s.exportRight = kind;
    s.exportFolderName = customers ? QStringLiteral("导出客户信息") : QStringLiteral("导出单位信息");
    // The sheet shows the list's own side of the amounts.
    s.exportColumns = {{"danwei", customers ? QStringLiteral("客户全称") : QStringLiteral("单位全称")},
                       {"lei", QStringLiteral("类别")},
                       {"dizhi", QStringLiteral("地址")},
                       {"tel", QStringLiteral("联系电话")},
                       {"fax", QStringLiteral("传真")},
                       {"youbian", QStringLiteral("邮编")},
                       {"youjian", QStringLiteral("电子邮件")},
                       {"lianxiren", QStringLiteral("联系人")},
                       {"kaihu", QStringLiteral("开户行")},
                       {"zhanghao", QStringLiteral("帐号")},
                       {"shuihao", QStringLiteral("税号")},
                       customers ? ExportColumn{"yshou", QStringLiteral("应收金额")} : ExportColumn{"yfu", QStringLiteral("应付金额")},
                       customers ? ExportColumn{"yshoud", QStringLiteral("应收到账")} : ExportColumn{"yfud", QStringLiteral("应付到账")},
                       customers ? ExportColumn{"cha1", QStringLiteral("应收欠款")} : ExportColumn{"cha2", QStringLiteral("应付欠款")},
                       {"beizhu", QStringLiteral("备注")}};
    return s;
}

ListSpec employeeSpec()
{
    ListSpec s;
    s.title = kFnEmployees;
    s.titleSorts = false;  // by employee id, as entered
    // Only a bangding of exactly 1 reads "是"; 0 and NULL both fall to the ELSE and read "否".
    s.query.columns = QStringLiteral("a.ygid, a.bianhao, b.ming AS dian, a.ming, a.zhiwu, a.tel, a.dizhi, a.jibie, "
                                     "CASE WHEN a.bangding=1 THEN '是' ELSE '否' END AS bangding");
    // An inner join: an employee whose did matches no store of the same account does not appear in
    // the list. Comparing userid as well keeps a store of another account from supplying the name.
    s.query.from = QStringLiteral("dian.yuangong a JOIN dian.dian b ON b.did=a.did AND b.userid=a.userid");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.ygid");
    s.query.key = QStringLiteral("a.ygid");
    // The key comes along with no caption and no width, so a row can be traced to its record
    // without showing the id.
    s.columns = {{"ygid", "", 0},
                 {"bianhao", QStringLiteral("工号"), twips::pixels(1000), ListColumn::Text, "a.bianhao"},
                 {"dian", QStringLiteral("门店名称"), twips::pixels(1200)},
                 {"ming", QStringLiteral("姓名"), twips::pixels(1000), ListColumn::Text, "a.ming"},
                 {"zhiwu", QStringLiteral("职务"), twips::pixels(1000)},
                 {"tel", QStringLiteral("电话"), twips::pixels(1200)},
                 {"dizhi", QStringLiteral("地址"), twips::pixels(1200)},
                 {"jibie", QStringLiteral("级别"), twips::pixels(1000)},
                 {"bangding", QStringLiteral("绑定"), twips::pixels(800)}};
    s.centreOnly({"bangding"});
    s.blankRowWhenEmpty = true;
    // a.pinyin is searched directly in the table; it is neither selected nor shown.
    s.searchFields = {"a.bianhao", "a.ming", "a.pinyin"};
    s.setUnpaged();
    s.exportRight = kFnEmployees;
    s.exportFolderName = QStringLiteral("导出员工信息");
    // The sheet leaves out the key and the bangding column that the screen list has.
    s.exportColumns = {{"bianhao", QStringLiteral("工号")}, {"dian", QStringLiteral("门店名称")},
                       {"ming", QStringLiteral("姓名")},    {"zhiwu", QStringLiteral("职务")},
                       {"tel", QStringLiteral("电话")},     {"dizhi", QStringLiteral("地址")},
                       {"jibie", QStringLiteral("级别")}};
    return s;
}

ListSpec accountSpec(const QString& lei)
{
    ListSpec s;
    // Only the title falls back to income for an unknown lei; the filter below binds the text as
    // given. Callers therefore have to pass exactly kLeiIncome or kLeiExpense for title and rows
    // to agree.
    s.title = lei == kLeiExpense ? kFnExpense : kFnIncome;
    s.titleSorts = false;  // by account id, as entered
    s.query.columns = QStringLiteral("a.kmid, a.shuxing, a.bianhao, a.kemu, a.beizhu, a.moren");
    s.query.from = QStringLiteral("dian.kemu a");
    s.query.where = QStringLiteral("a.userid=:userid AND a.lei=:kind_lei");
    s.query.bind(QStringLiteral("kind_lei"), lei);
    s.query.orderBy = QStringLiteral("a.kmid");
    s.query.key = QStringLiteral("a.kmid");
    // The title is also the heading of the kemu column, so expense accounts read "支出科目" in both
    // places. moren is fetched with no caption and no width, which makes it part of the row
    // without being displayed.
    s.columns = {{"kmid", "", 0},
                 {"shuxing", QStringLiteral("属性"), twips::pixels(1000)},
                 {"bianhao", QStringLiteral("科目编号"), twips::pixels(1000), ListColumn::Text, "a.bianhao"},
                 {"kemu", s.title, twips::pixels(1200), ListColumn::Text, "a.kemu"},
                 {"beizhu", QStringLiteral("备注"), twips::pixels(1200)},
                 {"moren", "", 0}};
    s.centreOnly({"shuxing"});
    s.blankRowWhenEmpty = true;
    s.searchFields = {"a.bianhao", "a.kemu"};
    s.setUnpaged();
    // The export settings keep their defaults here, unlike in the two specs above.
    return s;
}

}
