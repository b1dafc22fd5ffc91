/*
 * Reads and writes the on/off options that table shezhi keeps under a group name, lei. load()
 * turns rows into DisplaySwitch values, flags() reduces those to their states, and save() updates
 * the given ones by name within one unit of work.
 */
#include "controls/DisplaySwitches.h"

#include "data/UnitOfWork.h"

#include <QSqlRecord>

namespace displayswitches {

bool load(CAdoConn& conn, const QString& lei, QList<DisplaySwitch>* out, QString* error)
{
    out->clear();
    const bool ok = conn.ForEach(
        Sql("SELECT ming, canshu FROM dian.shezhi WHERE lei=:lei AND userid=:userid ORDER BY sid").bind("lei", lei),
        [&](const QSqlRecord& r) {
            // Just the value 1 means on; 0, 2 or a text that is no number reads as off.
            out->append({r.value(0).toString(), r.value(1).toInt() == 1});
            return true;
        });
    if (!ok && error)
        *error = conn.lastError();
    return ok;
}

QList<bool> flags(CAdoConn& conn, const QString& lei)
{
    QList<DisplaySwitch> rows;
    QList<bool> out;
    // Flags are copied after a complete load, so an error gives an empty list, not a partial one.
    if (load(conn, lei, &rows, nullptr))
        for (const DisplaySwitch& s : rows)
            out.append(s.on);
    return out;
}

bool save(CAdoConn& conn, const QString& lei, const QList<DisplaySwitch>& changed, QString* error)
{
    // Nothing changed counts as success, without starting a transaction.
    if (changed.isEmpty())
        return true;
    return runUnit(
        conn,
        [&](QString* why) {
            for (const DisplaySwitch& s : changed) {
                const Sql sql = Sql("UPDATE dian.shezhi SET canshu=:canshu WHERE lei=:lei AND ming=:ming AND userid=:userid")
                                    .bind("canshu", s.on ? 1 : 0)
                                    .bind("lei", lei)
                                    .bind("ming", s.ming);
                if (!conn.ExecuteSQL(sql)) {
                    *why = conn.lastError();
                    // The first failed update ends the unit with its reason, leaving the remaining
                    // switches unwritten.
                    return false;
                }
            }
            return true;
        },
        error);
}
}
