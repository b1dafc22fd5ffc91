/*
 * Keeps one opener for a row command and one for a list command, keyed by the enum's integer;
 * registering again replaces the earlier opener.
 */
#include "members/ui/MemberCommands.h"

#include <QHash>

namespace membercommands {

namespace {
QHash<int, RowOpener>& rows()
{
    static QHash<int, RowOpener> table;
    return table;
}
QHash<int, ListOpener>& lists()
{
    static QHash<int, ListOpener> table;
    return table;
}
}  // namespace

void setRowOpener(Row command, RowOpener open) { rows().insert(int(command), std::move(open)); }
void setListOpener(List command, ListOpener open) { lists().insert(int(command), std::move(open)); }
// An unregistered command gives an empty function, so test it before calling.
RowOpener rowOpener(Row command) { return rows().value(int(command)); }
ListOpener listOpener(List command) { return lists().value(int(command)); }
}
