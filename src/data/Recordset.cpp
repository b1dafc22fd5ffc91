/*
 * Copies a query's rows into memory, after which nothing here touches the query again. Reads by
 * name go through the lower-case index to the cursor's row; textAt takes its own row and leaves
 * the cursor alone.
 */
#include "data/Recordset.h"
#include "data/Dialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

CRecordset CRecordset::fromQuery(QSqlQuery& q)
{
    CRecordset rs;
    rs.m_open = true;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    rs.m_columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString name = rec.fieldName(i);
        rs.m_columns << name;
        // Names equal but for case share one entry and the last wins: with "ID", "id" the index
        // holds id -> 1, and column 0 is reached by number only.
        rs.m_index.insert(name.toLower(), i);
    }
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = q.value(i);
        rs.m_rows.append(std::move(row));
    }
    return rs;
}

int CRecordset::columnIndex(const QString& column) const
{
    // Read a value at a time, mostly by the lower-case name itself: only
    // another spelling is lowered.
    const auto at = m_index.constFind(column);
    return at != m_index.cend() ? *at : m_index.value(column.toLower(), -1);
}

QVariant CRecordset::value(const QString& column) const
{
    const int c = columnIndex(column);
    // An unknown column and a cursor past the end both give an invalid QVariant, which reads as
    // NULL.
    if (c < 0 || IsEOF())
        return {};
    return m_rows[m_pos][c];
}

static QString asText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return dialect::timeText(v);
    default:
        return v.toString();
    }
}

QString CRecordset::GetCollect(const QString& column) const { return asText(value(column)); }

// Unlike value(), row and column must be in range.
QString CRecordset::textAt(int row, int column) const { return asText(m_rows[row][column]); }
