#pragma once
// The order lists "进货订单查询" and "销售订单查询" as list data: the orders
// of one kind, oldest first, with their partner, warehouse and handler
// names and the amount total; and the delete of an order that no posting
// has completed.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/AdoConn.h"

namespace orderlist {

// "进货订单查询" for "进货订单": the list's title, function and find kind.
QString title(const QString& orderKind);
ListSpec spec(const QString& orderKind, int pageSize = 100);
// The list's columns for the find dialog's logical fields.
find::ColumnMap findColumns();

inline const QString kConfirmDelete = QStringLiteral("确定要作废(删除)该订单吗?");
inline const QString kCompletedNotDeleted = QStringLiteral("已处理完成的订单不能被删除!");

enum class Deleted { Yes, Completed, Gone, Failed };
// Deletes the order's header and lines in one unit that reads its state
// again under a lock: an order a posting has completed meanwhile stays.
Deleted deleteOrder(CAdoConn& conn, const QString& orderKind, const QString& number, QString* error = nullptr);
}
