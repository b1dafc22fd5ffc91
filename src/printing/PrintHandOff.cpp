/*
 * Turns a PrintJob into a filled print table and an open print view. handOff runs prepare, which
 * sees to the templates, the style row and the table in that order, and goes on to set the
 * parameters in theApp and open the view only when the last two succeeded. After a failure no view
 * opens and theApp keeps its earlier parameters.
 */
#include "printing/PrintHandOff.h"
#include "app/MirlApp.h"
#include "data/UnitOfWork.h"
#include "printing/PrintData.h"
#include "printing/PrintStyleTable.h"

#include <QSet>
#include <QSqlRecord>

namespace printhandoff {

bool fillTable(CAdoConnPrint& conn, const QString& table, const QStringList& columns,
               const QList<QStringList>& rows, QString* error)
{
    if (!printdata::isIdentifier(table)) {
        if (error)
            *error = QStringLiteral("无效的打印表名: ") + table;
        return false;
    }
    // All names are checked before the unit starts, so a bad one leaves the database untouched.
    for (const QString& c : columns) {
        if (!printdata::isIdentifier(c)) {
            if (error)
                *error = QStringLiteral("无效的打印列名: ") + c;
            return false;
        }
    }
    // Names below are checked identifiers; every value is bound.
    return runUnit(
        conn,
        [&](QString*) {
            QStringList defs;
            for (const QString& c : columns)
                defs << QStringLiteral("\"%1\" text").arg(c);
            if (!conn.ExecuteSQL(Sql(QStringLiteral("create table if not exists \"%1\" (%2)").arg(table, defs.join(", ")))))
                return false;
            // SQLite ignores case in column names: with "bianhao" present, adding "Bianhao" is an
            // error that would fail the whole fill. Both sides are therefore compared in lower
            // case.
            QSet<QString> have;
            conn.ForEach(Sql("select name from pragma_table_info(:t)").bind("t", table), [&](const QSqlRecord& r) {
                have.insert(r.value(0).toString().toLower());
                return true;
            });
            for (const QString& c : columns)
                if (!have.contains(c.toLower())
                    && !conn.ExecuteSQL(Sql(QStringLiteral("alter table \"%1\" add column \"%2\" text").arg(table, c))))
                    return false;
            if (!conn.ExecuteSQL(Sql(QStringLiteral("delete from \"%1\"").arg(table))))
                return false;
            QStringList names, holders;
            for (int i = 0; i < columns.size(); ++i) {
                names << QLatin1Char('"') + columns.at(i) + QLatin1Char('"');
                // Placeholders go by position, so columns a and b give ("a", "b") values (:c0,
                // :c1), and the binding loop below must use the same numbers.
                holders << QStringLiteral(":c%1").arg(i);
            }
            const QString text =
                QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(table, names.join(", "), holders.join(", "));
            for (const QStringList& row : rows) {
                Sql insert(text);
                // The column count decides: a short row is filled up with null strings, and
                // surplus cells are ignored.
                for (int i = 0; i < columns.size(); ++i)
                    insert.bind(QStringLiteral("c%1").arg(i), i < row.size() ? row.at(i) : QString());
                if (!conn.ExecuteSQL(insert))
                    return false;
            }
            return true;
        },
        error);
}

bool prepare(CAdoConnPrint& conn, const PrintJob& job, QString* error)
{
    printstyle::installDefaultTemplates();
    // Without a style row the table is not touched. With tableFilled set, the fill is skipped,
    // because it would delete the caller's rows.
    return printstyle::ensureStyle(conn, job.key, error)
        && (job.tableFilled || fillTable(conn, job.printTable(), job.columns, job.rows, error));
}

bool handOff(const PrintJob& job, QString* error)
{
    CAdoConnPrint conn;
    if (!prepare(conn, job, error))
        return false;
    // The view reads the table named here and the key's template; it is never
    // handed a statement.
    theApp.m_strPrintSql.clear();
    // All parameters have to be in place before OpenPrintView, which is called without arguments.
    theApp.m_strPrintTitle = job.title;
    theApp.m_strPrintRight = job.ownerRight();
    theApp.m_strPrintTable = job.printTable();
    theApp.m_strPrintMulu = job.key;
    theApp.OpenPrintView();
    return true;
}
}
