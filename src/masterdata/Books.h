#pragma once
// Whether the account's books are open (a kaizhang row with kai '开').
// Postings are refused before that.
#include "data/AdoConn.h"

namespace books {
inline const QString kNotOpen = QStringLiteral("错误:系统在开账之前不能录入账目!");

// *ok is false when the database could not be asked.
bool areOpen(CAdoConn& conn, bool* ok = nullptr);
// The same test as a scalar subquery, for statements that ask it with
// other things (it binds :books_open).
QString openTest();
inline const QString kOpenMark = QStringLiteral("开");
}
