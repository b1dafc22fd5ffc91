#pragma once
// The account's payment methods (spxsfangshi) as the sales screens offer
// them, and their clearing. A posting finds or adds the method typed
// (postingrows::paymentMethod).
#include "data/AdoConn.h"

#include <QStringList>

namespace paymethods {
inline const QString kCleared = QStringLiteral("付款方式列表已清空!");
inline const QString kBooksOpen = QStringLiteral("系统开帐后无法完成清空!");
// The function whose level 3 changes the sales screens' account settings.
inline const QString kSettingsRight = QStringLiteral("配置销售单据");

// The methods in the order they were added (fsid); empty on a failed read.
QStringList list(CAdoConn& conn);
// The first of them, which a new document starts with ("" when none).
QString first(CAdoConn& conn);

enum class Cleared { Yes, Denied, BooksOpen, Failed };
// 清空: every method but the cash payment deleted, once the right is there
// and while the books have not been opened (any kaizhang row); the refusal
// or the notice is shown.
Cleared clearAll(CAdoConn& conn);
}
