#include "data/schema/TextIndex.h"

namespace schema {

QString textIndexName(const QString& table) { return table + QStringLiteral("_fts"); }

QStringList textIndexTriggers(const QString& table)
{
    const QString n = textIndexName(table);
    return {n + QStringLiteral("_ai"), n + QStringLiteral("_ad"), n + QStringLiteral("_au")};
}

QStringList textIndexSql(const Table& t, Engine e, const QString& trigramSchema)
{
    const QString name = textIndexName(t.name);
    if (e == Engine::PostgreSQL) {
        QStringList cols;
        for (const QString& c : t.textSearch)
            cols << c + QLatin1Char(' ') + trigramSchema + QStringLiteral(".gin_trgm_ops");
        return {QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3)").arg(name, t.qualified(), cols.join(", "))};
    }
    // Trigger bodies in an attached file name its tables without the file.
    const QString cols = t.textSearch.join(QStringLiteral(", "));
    const QString newValues = QStringLiteral("new.") + t.textSearch.join(QStringLiteral(", new."));
    const QString oldValues = QStringLiteral("old.") + t.textSearch.join(QStringLiteral(", old."));
    const QString prefix = t.catalog.isEmpty() ? QString() : t.catalog + QLatin1Char('.');
    const QString add = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.%3, %4);").arg(name, cols, t.key, newValues);
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.%3, %4);")
                               .arg(name, cols, t.key, oldValues);
    const QStringList triggers = textIndexTriggers(t.name);
    QStringList sql;
    for (const QString& tr : triggers)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + prefix + tr;
    sql << QStringLiteral("DROP TABLE IF EXISTS ") + prefix + name;
    // The case-insensitive tokenizer finds every row that LIKE finds (and a
    // few more through non-ASCII case folding, which the LIKE test removes).
    sql << QStringLiteral("CREATE VIRTUAL TABLE %1%2 USING fts5(%3, content='%4', content_rowid='%5', "
                          "tokenize='trigram')")
               .arg(prefix, name, cols, t.name, t.key);
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER INSERT ON %3 BEGIN %4 END").arg(prefix, triggers[0], t.name, add);
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER DELETE ON %3 BEGIN %4 END").arg(prefix, triggers[1], t.name, remove);
    // Only a change of a searched text touches the index (not the balances
    // and prices that postings update all the time).
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER UPDATE OF %3, %4 ON %5 BEGIN %6 %7 END")
               .arg(prefix, triggers[2], t.key, cols, t.name, remove, add);
    sql << QStringLiteral("INSERT INTO %1%2 (%2) VALUES ('rebuild')").arg(prefix, name);
    return sql;
}
}
