#pragma once
// A report's figure column: summed over the whole filter in the totals row,
// never sorted by a click on its title.
#include "controls/ListSpec.h"

inline ListColumn summedFigure(const char* field, const char* caption, ListColumn::Format format, const QString& expr)
{
    ListColumn c{QString::fromLatin1(field), QString::fromUtf8(caption), twips::pixels(1000), format, expr, true};
    c.sortable = false;
    return c;
}
