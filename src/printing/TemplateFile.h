#pragma once
// The file name ending of a report template.
#include <QString>

namespace report {
inline const QString kFileSuffix = QStringLiteral(".json");
}
