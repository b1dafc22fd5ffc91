#include "documents/ValuesRows.h"

namespace sqlrows {

bool inParts(const CAdoConn& conn, const QList<QVariantList>& rows, int columns,
             const std::function<bool(const QList<QVariantList>&)>& write)
{
    const int per = qMax(1, conn.parameterLimit() / qMax(1, columns));
    for (qsizetype i = 0; i < rows.size(); i += per)
        if (!write(rows.mid(i, per)))
            return false;
    return true;
}

QString valuesRows(Sql& sql, const QStringList& types, const QList<QVariantList>& rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < types.size(); ++c) {
            const QString name = QStringLiteral("v%1_%2").arg(r).arg(c);
            sql.bind(name, rows[r][c]);
            cells << QStringLiteral("CAST(:%1 AS %2)").arg(name, types[c]);
        }
        out << QLatin1Char('(') + cells.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out.join(QLatin1Char(','));
}

QList<Sql> rowStatements(const CAdoConn& conn, const QList<QVariantList>& rows, const QStringList& types,
                         const QString& statement)
{
    QList<Sql> out;
    inParts(conn, rows, int(types.size()), [&](const QList<QVariantList>& part) {
        Sql sql;
        sql += statement.arg(valuesRows(sql, types, part));
        out << sql;
        return true;
    });
    return out;
}

bool writeRows(CAdoConn& conn, const QList<QVariantList>& rows, const QStringList& types, const QString& statement)
{
    for (const Sql& sql : rowStatements(conn, rows, types, statement))
        if (!conn.ExecuteSQL(sql))
            return false;
    return true;
}

}
