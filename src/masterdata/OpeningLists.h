#pragma once
// The opening-balance lists as the list frame pages them: the opening stock
// (overall, or the figures of one warehouse), the partners' opening
// receivables and payables, and the opening amounts of the income or the
// expense accounts.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace openinglists {

inline const QString kStockTitle = QStringLiteral("期初商品库存");
inline const QString kPartnersTitle = QStringLiteral("期初应收应付");
inline const QString kStockFind = QStringLiteral("期初库存状况查询");
inline const QString kPartnersFind = QStringLiteral("期初应收应付查询");
inline const QString kAllWarehouses = QStringLiteral("全部仓库");
inline const QString kChooseWarehouse = QStringLiteral("请选择商品库存所属的仓库!");

// Products with an opening row and a category. ckid 0: the overall figures;
// else the product's figures in that warehouse (0, 0, 0 where it has none).
// Unit cost and total cost stay hidden from an ordinary employee.
ListSpec stockSpec(int pageSize, qint64 ckid, bool showCosts);
// The columns 商品编码, 货号, 辅助类别, 规格 follow the account's "shangpin"
// display switches 0 to 3.
QStringList switchedStockColumns();
find::ColumnMap stockFindColumns();
// The products of a category chosen in the tree and of its whole subtree.
ListFilter stockCategoryFilter(const QString& quan);

// Partners and customers with an opening row, never the shared row 0.
ListSpec partnerSpec(int pageSize);
find::ColumnMap partnerFindColumns();

// The opening amounts of the accounts of kind `lei` ("收入" or "支出").
struct AccountScreen {
    QString title;     // frame title and right: "期初收入信息" / "期初支出信息"
    QString lei;       // kemu.lei
    QString column3;   // caption of the property column
};
AccountScreen incomeScreen();
AccountScreen expenseScreen();
ListSpec accountSpec(const AccountScreen& screen);

}  // namespace openinglists
