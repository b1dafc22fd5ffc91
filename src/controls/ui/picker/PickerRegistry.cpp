/*
 * Keeps one add handler for each record and a single category chooser; setting one again replaces
 * it, and an unset hook reads back as an empty function, which callers must test.
 */
#include "controls/ui/picker/PickerRegistry.h"

#include <QHash>

namespace picker {
namespace {
QHash<int, AddHandler>& handlers()
{
    static QHash<int, AddHandler> h;
    return h;
}
CategoryChooser& chooser()
{
    static CategoryChooser c;
    return c;
}
}

void setAddHandler(Record record, AddHandler handler) { handlers().insert(int(record), std::move(handler)); }
AddHandler addHandler(Record record) { return handlers().value(int(record)); }
void setCategoryChooser(CategoryChooser c) { chooser() = std::move(c); }
CategoryChooser categoryChooser() { return chooser(); }
}
