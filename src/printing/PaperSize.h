#pragma once
// Paper sizes that report templates and receipts name.
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace paper {
// "A4", "A5", "B5", "80mm" (receipt roll, 80 mm wide, length from content), "58mm".
QPageSize fromName(const QString& name, double contentHeightMm = 200.0);
}
