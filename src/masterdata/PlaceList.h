#pragma once
// The warehouse and store lists as the list frame pages them: every row of
// the account in key order, numbered, without totals.
#include "controls/ListSpec.h"

namespace placelist {
// "绑定本机" reads "√" on the warehouse bound to the computer `shibie`
// names (this computer's identity), "×" on every other.
ListSpec warehouses(const QString& shibie);
ListSpec stores();
}
