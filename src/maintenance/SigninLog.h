#pragma once
// The list of sign-ins ("用户登录(做帐)日志"): the account's sign-in rows
// whose log file was written (the sign-in ended in order), with the
// employee, and the way to that file on this computer.
#include "controls/ListSpec.h"
#include "data/Dialect.h"

#include <optional>

#include <QString>

namespace signinlog {
inline const QString kTitle = QStringLiteral("用户登录(做帐)日志");
inline const QString kRight = QStringLiteral("用户登录日志");
inline const QString kNoFile = QStringLiteral("文件不存在!");
inline const QString kAllPeriods = QStringLiteral("所有时间段");
inline const QString kAllUsers = QStringLiteral("所有用户");

ListSpec spec(int pageSize);
// Narrowed to one employee (0: all) and a period (none: all).
ListFilter filter(qint64 ygid, const std::optional<dialect::Period>& period);

// The sign-in's log file under the data folder's "Data/Logfile/": empty
// unless `wenjian` is a bare file name ending in ".txt" and the file is there.
QString logFile(const QString& wenjian);
}
