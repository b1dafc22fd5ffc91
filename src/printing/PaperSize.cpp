/*
 * Maps a paper name to a page size, ignoring case and surrounding spaces; an unknown name gives
 * A4.
 */
#include "printing/PaperSize.h"

namespace paper {
QPageSize fromName(const QString& name, double contentHeightMm)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("A5"))
        return QPageSize(QPageSize::A5);
    if (n == QLatin1String("B5"))
        return QPageSize(QPageSize::B5);
    if (n == QLatin1String("80MM") || n == QLatin1String("58MM")) {
        const double width = n.startsWith(QLatin1String("80")) ? 80.0 : 58.0;
        // Content 30 mm long still gets a page of 50 mm.
        return QPageSize(QSizeF(width, qMax(50.0, contentHeightMm)), QPageSize::Millimeter, name);
    }
    return QPageSize(QPageSize::A4);
}
}
