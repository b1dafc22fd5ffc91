#pragma once
// "商品销售利润分析": every cost row of a sold line (spxschengben) with its
// store, product, category and handler, oldest first, its amount, cost,
// gross profit and margin as the posting stored them; reversed rows are drawn
// red and count nothing. The "  合计:" row sums amount, cost and profit over
// the rows of the filter and gives the margin of those sums (never an
// average of the rows' margins), 0.0 when the amount sum is 0. The list is
// narrowed by a period and a store, kept in its own query, and by one product
// condition at a time (search, find dialog or its advanced query).
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"
#include "data/Dialect.h"

#include <optional>

namespace salesprofit {

inline const QString kTitle = QStringLiteral("商品销售利润分析");
inline const QString kFunction = QStringLiteral("商品销售利润分析");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前商品销售利润分析状况!");
inline const QString kFindKind = QStringLiteral("销售利润查询");

struct Scope {
    std::optional<dialect::Period> period;  // none: all times
    qint64 did = 0;                         // 0: every store
};
ListSpec spec(int pageSize, const Scope& scope = {});
// The find dialog's fields (document kind, handler, product) on the list's tables.
find::ColumnMap findColumns();

}
