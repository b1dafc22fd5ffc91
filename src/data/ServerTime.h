#pragma once
// Stored times come from the database server's clock, never the computer's.
#include "data/AdoConn.h"

#include <QDateTime>
#include <QString>

namespace servertime {
QDateTime now(AdoConnBase& conn);       // invalid when the server cannot be asked
QString nowText(AdoConnBase& conn);     // "yyyy-MM-dd HH:mm:ss"
QString todayText(AdoConnBase& conn);   // "yyyy-MM-dd"
}
