#pragma once
// The rows of one query, fetched whole (lists fetch one page at a time).
// Keeps what callers of the old recordsets relied on: an exact record count,
// columns read by name, NULL read as empty text, a forward cursor.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

class CRecordset {
public:
    CRecordset() = default;
    static CRecordset fromQuery(QSqlQuery& q);

    bool IsOpen() const { return m_open; }
    bool IsEOF() const { return m_pos >= m_rows.size(); }
    void MoveNext() { ++m_pos; }
    void MoveFirst() { m_pos = 0; }
    int GetRecordCount() const { return m_rows.size(); }
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }

    // Current row.
    QString GetCollect(const QString& column) const;  // NULL -> ""
    QVariant value(const QString& column) const;
    double toDouble(const QString& column) const { return value(column).toDouble(); }
    qint64 toInt(const QString& column) const { return value(column).toLongLong(); }
    bool isNull(const QString& column) const { return value(column).isNull(); }

    // Random access for models.
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& column) const;  // -1 when absent
    const QVariant& at(int row, int column) const { return m_rows[row][column]; }
    QString textAt(int row, int column) const;

private:
    bool m_open = false;
    int m_pos = 0;
    QStringList m_columns;
    QHash<QString, int> m_index;  // lower-case names
    QVector<QVector<QVariant>> m_rows;
};
