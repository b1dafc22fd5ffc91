#pragma once
// Two units of work on two connections of account 1 that meet: `first` runs
// in a unit that stays open a while after it has run, and `second` in its own
// unit on another connection as soon as `first` has run, so that the second
// meets the first's uncommitted change. ok[0] and ok[1] receive whether each
// unit committed (the second is retried on lock conflicts as a posting is).
#include "data/AdoConn.h"

#include <functional>

void overlap(const std::function<bool(CAdoConn&)>& first, const std::function<bool(CAdoConn&)>& second, bool* ok);
