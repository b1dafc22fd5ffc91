#pragma once
// The one rights service.
//
// A right is a row of dian.qxian: the employee number (bianhao), the function
// name (lei) and the level granted (quanxian). Levels are cumulative:
// 1 view, 2 print and export, 3 operate; a test for level N passes any right
// of N or more. Only the exact level "系统管理员" passes without a test; any
// other or empty level is tested, and a test that cannot be run denies.
// dian.qxlei lists the functions an account offers and the levels each has.
#include <QString>

namespace rights {
inline const QString kRefusal = QStringLiteral("对不起,您没有此权限!");
inline const QString kAdminOnly = QStringLiteral("对不起,只有系统管理员才可执行此操作!");

enum Level { None = 0, View = 1, Print = 2, Operate = 3 };

// True only for the exact administrator level of the signed-in employee.
bool isAdministrator();

// Highest level the signed-in employee holds on `function` (3 for the
// administrator, 0 when none or when the rights cannot be read).
int levelOf(const QString& function);
bool allowed(const QString& function, int level);
// allowed(), else shows kRefusal (unless reading the rights failed, which
// the connection has already reported) and returns false.
bool check(const QString& function, int level);
// isAdministrator(), else shows kAdminOnly and returns false.
bool checkAdministrator();

// Levels `function` offers in the account's qxlei (Level values); empty when
// the account does not offer it.
QList<int> offeredLevels(const QString& function);
}
