#pragma once
// A list of stored documents follows what other screens do to them: when
// the core announces that rows of `what` changed, the list reads its page
// again before the user sees it next (CListFrame::refreshWhenShown).
#include "documents/ListChanges.h"

#include <QList>

class CListFrame;

void followChanges(CListFrame* list, const QList<doc::Listed>& what);
