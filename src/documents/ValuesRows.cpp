#include "documents/ValuesRows.h"

namespace sqlrows {

namespace {
// ":v<r>_<c>", the placeholder of row r's column c, made once for the rows
// and columns a statement mostly has: a posting names some hundreds of
// values inside its unit, and each name made anew is an allocation there.
constexpr int kHeldRows = 128;
constexpr int kHeldColumns = 24;

QString valueName(int r, int c)
{
    static const QList<QString> held = [] {
        QList<QString> all;
        all.reserve(kHeldRows * kHeldColumns);
        for (int i = 0; i < kHeldRows; ++i)
            for (int j = 0; j < kHeldColumns; ++j)
                all << Sql::numbered(u":v", i, QLatin1Char('_'), j);
        return all;
    }();
    return r < kHeldRows && c < kHeldColumns ? held[r * kHeldColumns + c] : Sql::numbered(u":v", r, QLatin1Char('_'), c);
}
}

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
    // Appended piece by piece: a posting builds this for every line, and
    // QString::arg would cost more than the statement's own work.
    QString out;
    out.reserve(rows.size() * types.size() * 28);
    for (int r = 0; r < rows.size(); ++r) {
        out += r == 0 ? QLatin1String("(") : QLatin1String(",(");
        for (int c = 0; c < types.size(); ++c) {
            QString name = valueName(r, c);
            out += c == 0 ? QLatin1String("CAST(") : QLatin1String(",CAST(");
            out += name;
            sql.bindHolder(std::move(name), rows[r][c]);
            out += QLatin1String(" AS ");
            out += types[c];
            out += QLatin1Char(')');
        }
        out += QLatin1Char(')');
    }
    return out;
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
