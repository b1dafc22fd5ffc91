#include "reports/SalesPerformance.h"

namespace salesperformance {

ListSpec spec()
{
    ListSpec s;
    s.title = kTitle;
    // An employee without a store row is not listed: the store is part of the row.
    s.query.columns = QStringLiteral("b.ygid, b.bianhao, b.ming, c.ming AS dian, a.shu, a.jine");
    s.query.from = QStringLiteral("dian.ygyeji a JOIN dian.yuangong b ON b.userid=a.userid AND b.ygid=a.ygid "
                                  "JOIN dian.dian c ON c.userid=b.userid AND c.did=b.did");
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("b.ygid");
    s.query.key = QStringLiteral("b.ygid");
    s.columns = {{"ygid", "", 0},
                 {"bianhao", QStringLiteral("员工编号"), twips::pixels(1200), ListColumn::Text, "b.bianhao"},
                 {"ming", QStringLiteral("员工名称"), twips::pixels(1200), ListColumn::Text, "b.ming"},
                 {"dian", QStringLiteral("所属门店"), twips::pixels(1500), ListColumn::Text, "c.ming"},
                 {"shu", QStringLiteral("销售数量"), twips::pixels(1000), ListColumn::Number, "a.shu", true},
                 {"jine", QStringLiteral("销售金额"), twips::pixels(1000), ListColumn::Money, "a.jine", true}};
    s.notNullOrder = {QStringLiteral("a.shu"), QStringLiteral("a.jine")};
    s.totalsRow = true;
    s.setUnpaged();  // one row an employee: the whole list at once
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出销售业绩");
    // The screen's filter in the screen's order.
    s.exportColumns = {{"bianhao", "员工编号"}, {"ming", "员工名称"}, {"dian", "所属门店"},
                       {"shu", "销售数量"},     {"jine", "销售金额"}};
    s.align({"bianhao", "dian"}, ListColumn::kGeneral);
    s.showAllKeepsOrder = false;  // "显示全部" lists by employee again
    return s;
}

find::ColumnMap findColumns()
{
    return {{"ming", "b.ming"}, {"bianhao", "b.bianhao"}, {"mendian", "c.ming"}};
}

}
