#pragma once
// The product list as the list frame pages it, and the condition of a
// category chosen in its tree (the category and its whole subtree).
#include "controls/ListSpec.h"

namespace productlist {
ListSpec spec(int pageSize);
// `leiidColumn`: the product's category column in the list's query.
ListFilter categoryFilter(const QString& quan, const QString& leiidColumn = QStringLiteral("a.leiid"));
}
