#pragma once
// The stock period summary "库存阶段汇总": for every product that has a stock
// row and a category, its stock at the start of a period, what came in and
// went out during it, its stock at the end, and both stocks valued at the
// product's current deal price, over all warehouses or in one.
//
// Only valid movement rows (hong 0) count; "first" and "last" are the lowest
// and highest spmxid. The opening is the stock before the period's first row
// (kucun1 + chuku - ruku; a transfer leaves the total as it was, so its kucun1
// is taken as it stands; per warehouse kucun + chuku - ruku, transfers too),
// else the stock after the last row before the period, else the opening stock
// table's, else 0. The closing is the stock after the period's last row, with
// the same fall-backs. Without a period every row lies inside it.
//
// One statement shape serves the page, the totals and the export: one grouped
// pass over the period's rows (sums, first and last row), its whole months
// read from the movements' monthly summary (documents/StockMonths.h) and at
// most two partial months from the movements, the two rows joined by key,
// and for the products without a row in the period one indexed seek for
// their last row before it. A page in product order sums its own products
// only (PagedQuery::pageFrom).
#include "controls/ListSpec.h"
#include "data/Dialect.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace stockperiod {

inline const QString kTitle = QStringLiteral("库存阶段汇总");
inline const QString kFunction = QStringLiteral("库存阶段汇总");
inline const QString kFindKind = QStringLiteral("库存分类汇总查询");
inline const QString kExportRight = QStringLiteral("库存分类汇总");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前库存分类状况!");

// The summary of all warehouses (ckid 0) or of one, over `period` (none: all time).
ListSpec spec(int pageSize, qint64 ckid, const std::optional<dialect::Period>& period);

// The two amounts an ordinary user does not see (the switched product
// columns are those of the current stock, stockstatus::switchedColumns()).
QStringList costColumns();

}
