/*
 * Copies one print table into memory as text and answers lookups on that copy. load checks the
 * name, then takes over columns and rows through the connection; value and sortBy work on the copy
 * alone. A cell is found by row index and by the position columnIndex gives for its column, so the
 * column list and the cells of each row must stay in the same order.
 */
#include "printing/PrintData.h"
#include "data/Money.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

int PrintData::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString PrintData::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    // A row index out of range, an unknown column or a row with fewer cells than columns all give
    // a null string.
    if (row < 0 || row >= rows.size() || c < 0)
        return {};
    const QStringList& r = rows.at(row);
    return c < r.size() ? r.at(c) : QString();
}

namespace printdata {

bool isIdentifier(const QString& name)
{
    // One letter or underscore plus up to 62 more characters makes 1 to 63 in all; "2abc" is
    // refused for its leading digit. No quote character gets through, which lets load and
    // fillTable put the name between double quotes.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool tableExists(CAdoConnPrint& conn, const QString& table)
{
    return conn.Scalar(Sql("select count(*) from sqlite_master where type='table' and lower(name)=lower(:t)")
                           .bind("t", table))
               .toInt()
        > 0;
}

bool load(CAdoConnPrint& conn, const QString& table, PrintData* out, QString* error)
{
    *out = PrintData();
    if (!isIdentifier(table) || !tableExists(conn, table)) {
        if (error)
            *error = table;
        return false;
    }
    // The name is a checked identifier of an existing table; rowid keeps the
    // order in which the screen wrote the rows.
    bool first = true;
    const bool ok = conn.ForEach(Sql(QStringLiteral("select * from \"%1\" order by rowid").arg(table)),
                                 [&](const QSqlRecord& rec) {
                                     // The names are taken from the first record only; if the flag
                                     // is still set after the loop, the table gave no rows.
                                     if (first) {
                                         for (int i = 0; i < rec.count(); ++i)
                                             out->columns << rec.fieldName(i);
                                         first = false;
                                     }
                                     QStringList row;
                                     row.reserve(rec.count());
                                     for (int i = 0; i < rec.count(); ++i)
                                         row << rec.value(i).toString();
                                     out->rows.append(row);
                                     return true;
                                 });
    if (!ok) {
        if (error)
            *error = conn.lastError();
        return false;
    }
    if (first) {  // no rows: take the column names from the table itself
        conn.ForEach(Sql(QStringLiteral("select name from pragma_table_info(:t)")).bind("t", table),
                     [&](const QSqlRecord& rec) {
                         out->columns << rec.value(0).toString();
                         return true;
                     });
    }
    return true;
}

void sortBy(PrintData& data, const QString& column)
{
    const int key = column.isEmpty() ? -1 : data.columnIndex(column);
    if (key >= 0) {
        std::stable_sort(data.rows.begin(), data.rows.end(), [key](const QStringList& a, const QStringList& b) {
            bool okA = false, okB = false;
            const double x = money::parse(a.value(key), &okA);
            const double y = money::parse(b.value(key), &okB);
            // Two numbers compare by value, so "9" comes before "10", which as text would be the
            // other way round. Rows with equal keys keep their order.
            if (okA && okB)
                return x < y;
            return a.value(key) < b.value(key);
        });
    }
}
}
