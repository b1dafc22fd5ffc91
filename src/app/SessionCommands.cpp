/*
 * Refills an account's option rows from the local settings template and tells the menu whether the
 * period-end closing can be offered. The restore copies the template into memory over one
 * connection, then clears and rewrites the account's rows over a second one inside a single
 * runUnit. Both functions take the account from theApp.m_strUserId.
 */
#include "app/SessionCommands.h"
#include "app/MirlApp.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"

#include <QSqlRecord>
#include <QVector>

namespace session {
namespace {
struct OptionRow {
    QString lei, ming;
    QVariant canshu;
};
}

bool restoreDefaultSettings(QString* error)
{
    // In the template's order: the readers of a group by position (the
    // product columns) take the rows by sid.
    QVector<OptionRow> rows;
    CAdoConnQtsys templ;
    const bool read = templ.ForEach(Sql("SELECT lei, ming, canshu FROM shezhi ORDER BY sid"), [&](const QSqlRecord& r) {
        rows.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2)});
        return true;
    });
    // A template without rows is refused like a failed read, but only the failed read adds the
    // connection's error on a second line.
    if (!read || rows.isEmpty()) {
        if (error)
            *error = read ? kRestoreNoTemplate : kRestoreNoTemplate + QLatin1Char('\n') + templ.lastError();
        return false;
    }

    CAdoConn conn;
    return runUnit(
        conn,
        [&](QString* why) {
            auto run = [&](const Sql& sql) {
                if (conn.ExecuteSQL(sql))
                    return true;
                *why = conn.lastError();
                return false;
            };
            if (!run(Sql("DELETE FROM dian.tishi WHERE userid=:userid")) || !run(Sql("DELETE FROM dian.shezhi WHERE userid=:userid")))
                return false;
            for (const OptionRow& row : rows) {
                const QVariantMap values{{"userid", theApp.m_strUserId}, {"lei", row.lei}, {"ming", row.ming}, {"canshu", row.canshu}};
                // A result of zero or less counts as a failed insert; returning false ends the
                // unit, so the deletes above are undone with it.
                if (conn.Insert(QStringLiteral("dian.shezhi"), values, QStringLiteral("sid")) <= 0) {
                    *why = conn.lastError();
                    return false;
                }
            }
            // Only rows with moren 2 go back to 0; rows with another value stay as they are.
            return run(Sql("UPDATE dian.zhazhanglist SET moren=0 WHERE moren=2 AND userid=:userid"));
        },
        error);
}

bool closingAvailable()
{
    // Without an account there are no books to ask about, so the database is not queried.
    if (theApp.m_strUserId.isEmpty())
        return false;
    CAdoConn conn;
    return books::areOpen(conn);
}
}
