/*
 * Turns the text of a product entry into product ids, ascending and cut at a limit. entryMatches
 * sends typed text to findProducts and a blank entry to everyProduct, asking for two ids because
 * that already tells one match from several.
 */
#include "documents/ProductSearch.h"
#include "data/TextSearch.h"

#include <QSqlRecord>

namespace doc {

QList<qint64> findProducts(CAdoConn& conn, const QString& typed, int limit, const QStringList& fields)
{
    QList<qint64> found;
    if (typed.trimmed().isEmpty())
        return found;
    // Fields passed in must carry the alias a, as the default ones do.
    const QString from = QStringLiteral("dian.shangpin a");
    Sql sql;
    int n = 0;
    // The callback binds values into sql as t0, t1 and so on while the condition is being built,
    // so the text is appended afterwards; assigning a new Sql would lose them.
    const QString condition = textsearch::containsAny(
        conn.engine(), fields.isEmpty() ? QStringList{"a.spming", "a.pinyin", "a.bianma", "a.huohao", "a.guige"} : fields, typed, from, [&](const QVariant& v) {
            const QString name = QStringLiteral("t%1").arg(n++);
            sql.bind(name, v);
            return QLatin1Char(':') + name;
        });
    // The brackets keep the account filter applied to the whole condition.
    sql += QStringLiteral("SELECT a.spid FROM %1 WHERE (%2) AND a.userid=:userid ORDER BY a.spid LIMIT %3")
               .arg(from, condition)
               .arg(limit);
    conn.ForEach(sql, [&found](const QSqlRecord& r) {
        found << r.value(0).toLongLong();
        return true;
    });
    return found;
}

QList<qint64> everyProduct(CAdoConn& conn, int limit)
{
    QList<qint64> found;
    conn.ForEach(Sql(QStringLiteral("SELECT spid FROM dian.shangpin WHERE userid=:userid ORDER BY spid LIMIT %1").arg(limit)),
                 [&found](const QSqlRecord& r) {
                     found << r.value(0).toLongLong();
                     return true;
                 });
    return found;
}

QList<qint64> entryMatches(CAdoConn& conn, const QString& typed, const QStringList& fields)
{
    if (!typed.trimmed().isEmpty())
        return findProducts(conn, typed, 2, fields);
    // A lone product is not added from an empty entry: only the pick list adds.
    QList<qint64> all = everyProduct(conn, 2);
    if (all.size() < 2)
        all.clear();
    return all;
}
}
