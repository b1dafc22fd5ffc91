#pragma once
// "客户销售状况": one row per customer of the account that has sales lines
// not reversed, with its quantities sold and returned and its net amount
// (a line that takes goods back counts negative, as in the sales lines, so
// that a row equals the amount total of the customer's lines), a page at a
// time in customer order. The count, the "总计" row, the pages and the export
// all cover the same customers: those of the search or find condition that
// have lines. The figures are the totals the sales statistics keep by
// customer (documents/CustomerSales.h): one row a customer, whatever the
// number of lines.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace salesbycustomer {

inline const QString kTitle = QStringLiteral("客户销售状况");
inline const QString kFunction = QStringLiteral("单位客户销售状况");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前单位客户销售状况!");
inline const QString kFindKind = QStringLiteral("单位销售状况查询");
inline const QString kSearchPrompt = QStringLiteral("客户\\联系人\\按回车查询");

ListSpec spec(int pageSize);
// The find dialog's partner fields on the customer table.
find::ColumnMap findColumns();

}
