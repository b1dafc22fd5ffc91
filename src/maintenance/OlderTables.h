#pragma once
// The tables of the older local edition that its import reads, and the one
// reader of them. The older database holds the store tables' names and
// columns without the account column; the reader takes any connection
// that holds such tables (the SQL Server through ODBC, or a stand-in on
// the test engines) and a prefix before the table names.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlRecord;

namespace older {

struct OldTable {
    QString name;
    QString key;           // the order of its rows
    QStringList texts;     // NULL reads as empty text
    QStringList values;    // numbers, dates and flags: NULL is refused
};
// The tables and columns read, in the order of the import.
const QList<OldTable>& tables();
const OldTable& table(const QString& name);

class Reader {
public:
    Reader(QString connectionName, QString prefix = QString())
        : m_connection(std::move(connectionName)), m_prefix(std::move(prefix)) {}

    // Every row of the table (its key, texts, values, in that order of
    // columns) in key order; `row` returns false to stop.
    bool forEach(const QString& table, const std::function<bool(const QSqlRecord&)>& row, QString* error) const;

private:
    QString m_connection, m_prefix;
};
}
