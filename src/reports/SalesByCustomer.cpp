#include "reports/SalesByCustomer.h"

#include "data/Database.h"
#include "masterdata/PartnerTexts.h"

namespace salesbycustomer {

ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    s.titleSorts = false;  // in the order of the customers' ids
    // One row a customer with valid lines: the totals the sales statistics
    // keep by customer (documents/CustomerSales.h), not the lines.
    s.query.columns = QStringLiteral("b.dwid, b.danwei, b.lianxiren, b.tel, b.dizhi, t.xiaoshou AS hjxs, "
                                     "t.tuihuo AS hjtui, t.jine AS hjjine");
    s.query.from = QStringLiteral("dian.danwei b JOIN dian.dwxiaoshou t ON t.userid=b.userid AND t.dwid=b.dwid");
    s.query.where = QStringLiteral("b.userid=:userid AND b.dwid<>0 AND b.lei=:dw_customer AND t.shu>0");
    s.query.bind(QStringLiteral("dw_customer"), partnertexts::kLeiCustomer);
    s.query.orderBy = QStringLiteral("b.dwid");
    s.query.key = QStringLiteral("b.dwid");
    // PostgreSQL merges the customers with their totals rows: a turn from a
    // page's edge seeks on both keys, or it walks every totals row before the edge
    // (50,000 of them three quarters into 68,000 customers).
    // SQLite pages by the totals row's copy of the id (the same order), and
    // the totals lead the join (its CROSS JOIN keeps the tables in the order
    // written): it walks the totals' (userid, dwid) index from the edge and
    // finds each customer by its key, whatever share of the customers has
    // bought, with the store's statistics or without. Ordered by the
    // customer's id it walked every customer looking for totals rows
    // without statistics, and with them read every totals row and sorted
    // them all for each page (20-46 ms where 22,669 of 100,000 customers
    // had bought, against 0.2-0.6 ms); ordered by the totals' id with the
    // join order its own, it led with the customers of the kind and sorted
    // them all where most had bought (38-77 ms where 68,000 had).
    if (Database::engine() == Engine::PostgreSQL) {
        s.query.keyCopy = QStringLiteral("t.dwid");
    } else {
        s.query.from = QStringLiteral("dian.dwxiaoshou t CROSS JOIN dian.danwei b ON t.userid=b.userid AND t.dwid=b.dwid");
        s.query.orderBy = QStringLiteral("t.dwid");
        s.query.key = QStringLiteral("t.dwid");
    }
    s.columns = {{"dwid", "", 0},
                 {"danwei", QStringLiteral("客户名称"), twips::pixels(2000)},
                 {"lianxiren", QStringLiteral("联系人"), twips::pixels(1200)},
                 {"tel", QStringLiteral("联系电话"), twips::pixels(1200)},
                 {"dizhi", QStringLiteral("联系地址"), twips::pixels(2000)},
                 {"hjxs", QStringLiteral("销售数量"), twips::pixels(1000), ListColumn::Number, "t.xiaoshou", true, -1, false},
                 {"hjtui", QStringLiteral("退货数量"), twips::pixels(1000), ListColumn::Number, "t.tuihuo", true, -1, false},
                 {"hjjine", QStringLiteral("销(退)售金额"), twips::pixels(1000), ListColumn::Money, "t.jine", true, -1, false}};
    s.searchFields = {QStringLiteral("b.danwei"), QStringLiteral("b.pinyin"), QStringLiteral("b.lianxiren")};
    s.searchPrompt = kSearchPrompt;
    s.searchBox = true;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出单位客户销售状况");
    s.exportColumns = {{"danwei", "客户名称"}, {"lianxiren", "联系人"}, {"tel", "联系电话"}, {"dizhi", "联系地址"},
                       {"hjxs", "销售数量"},   {"hjtui", "退货数量"},  {"hjjine", "销(退)售金额"}};
    s.align({"danwei", "tel", "dizhi"}, ListColumn::kGeneral);
    return s;
}

find::ColumnMap findColumns()
{
    return find::ColumnMap::same({"danwei", "pinyin", "dizhi", "tel", "lianxiren"}, "b").searchIn(QStringLiteral("dian.danwei b"));
}

}
