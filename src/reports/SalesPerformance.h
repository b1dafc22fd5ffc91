#pragma once
// The salesperson performance report "销售业绩": one row per employee of the
// account with a performance row and a store, with the quantity and amount
// the employee sold as handler; the "  合计:" of both over the filter.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace salesperformance {

inline const QString kTitle = QStringLiteral("销售业绩");
inline const QString kFunction = QStringLiteral("销售业绩");
inline const QString kFindKind = QStringLiteral("销售业绩查询");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示销售业绩!");

ListSpec spec();
// The find dialog's fields: the employee's name and number, the store's name.
find::ColumnMap findColumns();

}
