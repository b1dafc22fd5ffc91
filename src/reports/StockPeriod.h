#pragma once
// The stock period summary "库存阶段汇总": for every product that has a stock
// row and a category, its stock at the start of a period, what came in and
// went out during it, its stock at the end, and both stocks valued at the
// product's current deal price, over all warehouses or in one.
//
// Only valid movement rows (hong 0) count, by their time. The opening is the
// books' opening stock (qckucun, or qcckkucun of the warehouse) plus what
// the valid rows before the period brought in less what they took out; in
// and out are the period's valid rows' sums; the closing is the opening
// plus in less out. Over all warehouses a transfer's two rows cancel; in
// one warehouse its row counts like any other. No row's running stock
// (kucun, kucun1) is read: a later reversal leaves it stale, and a row
// written after others may carry an earlier time (a kept counter sale
// settled later, a clock set right, two tills at a month's end). Without a
// period every row lies inside it.
//
// One statement shape serves the page, the totals and the export: the
// period's rows summed by product, its whole months read from the
// movements' monthly summary (documents/StockMonths.h) and at most two
// partial months from the movements, each between the least and greatest
// key of its days' rows (kept by day, PagedQuery::spanKeys); what came
// before the period, the summary's running in less out (leiji) of the
// product's latest month before the one the period begins in (or up to
// it), and that month's rows before the start added (or from the start on
// taken off), read in the same pass as the period's rows of that month;
// all joined by key. A page in product order sums its own products only
// (PagedQuery::pageFrom).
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
