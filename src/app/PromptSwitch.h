#pragma once
// The switches that keep a prompt from coming back (dian.tishi): one row per
// account and prompt kind, `caozuo` 0 to show the prompt, 1 not to.
#include "data/AdoConn.h"

#include <QString>

namespace promptswitch {
// caozuo of the kind's row; -1 when the account has no row or
// it cannot be read.
int caozuo(CAdoConn& conn, const QString& lei);
// Adds the row with caozuo 0 when the account has none.
bool ensureRow(CAdoConn& conn, const QString& lei);
// Stores a "do not show again" box at the moment it is clicked.
bool setNoMore(CAdoConn& conn, const QString& lei, bool noMore);
}
