#pragma once
// The option rows of one group of table shezhi for the signed-in account,
// as the display-settings dialog lists and writes them.
#include "data/AdoConn.h"

#include <QList>
#include <QString>

struct DisplaySwitch {
    QString ming;
    bool on = false;
};

namespace displayswitches {
// The group's rows in their fixed order (sid); false with the reason on a database error.
bool load(CAdoConn& conn, const QString& lei, QList<DisplaySwitch>* out, QString* error);
// The group's switches as flags in their fixed order; switch k (from 1) is
// element k-1, a missing row counting as off. Empty on a database error.
QList<bool> flags(CAdoConn& conn, const QString& lei);
// Writes the given switches of the group in one transaction: all or none.
bool save(CAdoConn& conn, const QString& lei, const QList<DisplaySwitch>& changed, QString* error);
}
