#pragma once
// The stock alarm "库存报警": the current stock list narrowed to the products
// whose stock (over all warehouses, or the stock rows of one warehouse) is at
// or below the account's threshold, and the threshold itself, one whole
// number of at least 1 per account in table kucunbj.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QString>

namespace stockalarm {

inline const QString kTitle = QStringLiteral("库存报警");
inline const QString kFunction = QStringLiteral("库存报警");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示库存报警数据!");
inline const QString kDialogTitle = QStringLiteral("库存报警设置");
inline const QString kTooLow = QStringLiteral("最低库存不能小于1");

// The alarm list of all warehouses (ckid 0) or of one at threshold `baojing`.
ListSpec spec(int pageSize, qint64 ckid, int baojing);

// The account's threshold; false on a database error. *found false when it has none.
bool threshold(AdoConnBase& conn, int* baojing, bool* found);
// The threshold typed: a whole number of at least 1, surrounding blanks
// aside; anything else (0, empty, pasted text or fractions) is refused.
bool parseThreshold(const QString& text, int* baojing);
// Adds the account's row or changes it; two computers saving at once leave one row.
// Needs level 3 of kFunction; a refusal is shown and nothing is written.
bool saveThreshold(AdoConnBase& conn, int baojing);

}
