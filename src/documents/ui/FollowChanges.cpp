/*
 * Connects a list to the change announcements; with the list as context object, Qt drops the
 * connection when the list is destroyed.
 */
#include "documents/ui/FollowChanges.h"
#include "controls/ui/ListFrame.h"

void followChanges(CListFrame* list, const QList<doc::Listed>& what)
{
    QObject::connect(&doc::ListChanges::instance(), &doc::ListChanges::changed, list, [list, what](doc::Listed changed) {
        if (what.contains(changed))
            list->refreshWhenShown();
    });
}
