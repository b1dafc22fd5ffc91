#pragma once
// The document journal "单据流水" as list data: one row per liushui row of the
// account, oldest first, reversed rows kept (painted red by the screen) and
// left out of the totals. A journal may be restricted to one kind; its title
// is then the kind + "流水". The period is a half-open range on the time
// column, so the (userid, shijian, lsid) index serves it.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/Dialect.h"

#include <optional>

namespace journal {

inline const QString kTitle = QStringLiteral("单据流水");
inline const QString kAllPeriods = QStringLiteral("查询时间段:全部时间段");
inline const QString kFindKind = QStringLiteral("单据流水查询");
inline const QString kExportFolder = QStringLiteral("导出单据流水");

// "单据流水", or "进货单流水" for a journal of one kind.
QString title(const QString& kind);
// The kind of a title ("" for "单据流水").
QString kindOfTitle(const QString& title);

ListSpec spec(const QString& kind, int pageSize = 100);

// The kind and period conditions of the journal.
ListFilter scope(const QString& kind, const std::optional<dialect::Period>& period);
// "查询时间段:从2024-05-01 00:00:00至2024-05-31 23:59:59" (a month reads as period::monthCaption).
QString rangeCaption(const QDate& from, const QDate& to);

// The journal's columns for the find dialog's logical fields.
find::ColumnMap findColumns();

// The open mode of a row: "hong" for a reversed document, else "view".
QString openMode(int hong);
}
