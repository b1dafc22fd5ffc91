#pragma once
// The one rights service. Levels are cumulative: 1 view, 2 print and export,
// 3 operate. Only the exact level "系统管理员" passes without a test; any other
// or empty level is tested against qxian, and an error denies.
#include <QString>

namespace rights {
inline const QString kRefusal = QStringLiteral("对不起,您没有此权限!");

// Level the signed-in employee holds for `function` (0 when none).
int levelOf(const QString& function);
bool allowed(const QString& function, int level);
// allowed(), else shows kRefusal and returns false.
bool check(const QString& function, int level);
}
