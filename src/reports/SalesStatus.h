#pragma once
// The product sales status report "商品销售状况": every product of the
// account that has a sales statistics row, with the quantity, average price
// and amount sold over all stores (table spxs) or in one store (spxsdian).
// A product without a statistics row is neither listed nor counted; with a
// store chosen only the products that store sold are listed.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace salesstatus {

inline const QString kTitle = QStringLiteral("商品销售状况");
inline const QString kFunction = QStringLiteral("商品销售状况");
inline const QString kFindKind = QStringLiteral("销售状况查询");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前销售状况!");
inline const QString kAllStores = QStringLiteral("全部门店");

// The list of all stores (did 0) or of one.
ListSpec spec(int pageSize, qint64 did);

// The product's columns of the sales reports' sheets, name to unit.
QList<ExportColumn> productExportColumns();

// The product report's fields for the find dialog and the advanced query,
// over a query whose products stand under "b" and categories under "c".
find::ColumnMap productFindColumns(const QString& from);

}
