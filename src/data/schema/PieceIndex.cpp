#include "data/schema/PieceIndex.h"
#include "data/schema/Ddl.h"

namespace schema {

namespace {
constexpr int kLongestText = 2000;  // the widest text column (Memo); SQLite does not cut longer ones

// A table of the catalog as the statement names it: SQLite trigger bodies
// name the tables of their own file without the file.
QString named(const Table& t, const QString& name, bool inSqliteTrigger)
{
    return inSqliteTrigger || t.catalog.isEmpty() ? name : t.catalog + QLatin1Char('.') + name;
}

// The piece rows (userid, zi, key, lie) of the rows of `source`, which names
// the table's account, key and searched columns under alias r.
QString piecesOf(const Table& t, const QString& source, bool inSqliteTrigger)
{
    QStringList texts;
    for (int i = 0; i < t.pieceSearch.size(); ++i)
        texts << QStringLiteral("SELECT r.userid, r.%1, lower(r.%2) AS v, %3 AS bit FROM %4 r")
                     .arg(t.key, t.pieceSearch[i])
                     .arg(1 << i)
                     .arg(source);
    // Each position n of a text gives the piece of one character there and,
    // unless it is the last, the piece of two.
    return QStringLiteral("SELECT t.userid, substr(t.v, n.n, w.w) AS zi, t.%1, sum(DISTINCT t.bit) AS lie FROM (%2) t "
                          "JOIN %3 n ON n.n <= length(t.v) "
                          "JOIN (SELECT 1 AS w UNION ALL SELECT 2) w ON n.n + w.w - 1 <= length(t.v) "
                          "GROUP BY t.userid, zi, t.%1")
        .arg(t.key, texts.join(QStringLiteral(" UNION ALL ")), named(t, numbersTableName(), inSqliteTrigger));
}

// One row of a trigger ("new" or "old") as a source of piecesOf.
QString rowOf(const Table& t, const QString& which)
{
    QStringList cols{QStringLiteral("userid"), t.key};
    cols += t.pieceSearch;
    QStringList out;
    for (const QString& c : cols)
        out << QStringLiteral("%1.%2 AS %2").arg(which, c);
    return QStringLiteral("(SELECT ") + out.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString addPieces(const Table& t, const QString& source, bool inSqliteTrigger)
{
    return QStringLiteral("INSERT INTO %1 (userid, zi, %2, lie) ")
               .arg(named(t, pieceTableName(t.name), inSqliteTrigger), t.key)
           + piecesOf(t, source, inSqliteTrigger);
}

// The pieces of one row of a trigger, found through the key.
QString removePieces(const Table& t, const QString& which, bool inSqliteTrigger)
{
    return QStringLiteral("DELETE FROM %1 WHERE userid = %2.userid AND %3 = %2.%3 AND zi IN (SELECT zi FROM (%4) p)")
        .arg(named(t, pieceTableName(t.name), inSqliteTrigger), which, t.key,
             piecesOf(t, rowOf(t, which), inSqliteTrigger));
}

// The columns whose change changes the pieces.
QStringList changing(const Table& t)
{
    QStringList cols{QStringLiteral("userid"), t.key};
    return cols + t.pieceSearch;
}

QString changed(const Table& t, Engine e)
{
    QStringList any;
    for (const QString& c : changing(t))
        any << (pg(e) ? QStringLiteral("old.%1 IS DISTINCT FROM new.%1") : QStringLiteral("old.%1 IS NOT new.%1")).arg(c);
    return any.join(QStringLiteral(" OR "));
}

QString function(const Table& t, const QString& name, const QStringList& statements)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $mirl$ BEGIN %2; "
                          "RETURN NULL; END $mirl$")
        .arg(named(t, name, false), statements.join(QStringLiteral("; ")));
}
}

QString pieceTableName(const QString& table) { return table + QStringLiteral("_zi"); }

QStringList pieceTriggers(const QString& table)
{
    const QString n = pieceTableName(table);
    return {n + QStringLiteral("_ai"), n + QStringLiteral("_ad"), n + QStringLiteral("_au")};
}

QString numbersTableName() { return QStringLiteral("xuhao"); }

QStringList numbersSql(const QString& catalog, Engine)
{
    const QString t = catalog.isEmpty() ? numbersTableName() : catalog + QLatin1Char('.') + numbersTableName();
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (n INTEGER NOT NULL PRIMARY KEY)").arg(t),
            QStringLiteral("DELETE FROM %1").arg(t),
            QStringLiteral("INSERT INTO %1 (n) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
                           "SELECT n FROM s")
                .arg(t)
                .arg(kLongestText)};
}

QStringList pieceIndexSql(const Table& t, Engine e)
{
    const QString table = named(t, pieceTableName(t.name), false);
    const QStringList tr = pieceTriggers(t.name);
    const QString cols = changing(t).join(QStringLiteral(", "));
    QStringList sql;
    if (pg(e)) {
        for (const QString& n : tr)
            sql << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(n, t.qualified());
        sql << QStringLiteral("DROP TABLE IF EXISTS ") + table;
        // The key is built after the fill, in one sorted pass; it carries the
        // column bits so that a count reads the index alone.
        sql << QStringLiteral("CREATE TABLE %1 (userid BIGINT NOT NULL, zi TEXT NOT NULL, %2 BIGINT NOT NULL, "
                              "lie INTEGER NOT NULL)")
                   .arg(table, t.key);
        sql << addPieces(t, t.qualified(), false);
        sql << QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (userid, zi, %2) INCLUDE (lie)").arg(table, t.key);
        // Inserts as one step per statement (an import, a generated store);
        // deletes and changes of the searched texts per row.
        sql << function(t, tr[0], {addPieces(t, QStringLiteral("new_rows"), false)});
        sql << function(t, tr[1], {removePieces(t, QStringLiteral("old"), false)});
        sql << function(t, tr[2], {removePieces(t, QStringLiteral("old"), false), addPieces(t, rowOf(t, QStringLiteral("new")), false)});
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT "
                              "EXECUTE FUNCTION %3()")
                   .arg(tr[0], t.qualified(), named(t, tr[0], false));
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
                   .arg(tr[1], t.qualified(), named(t, tr[1], false));
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %5()")
                   .arg(tr[2], cols, t.qualified(), changed(t, e), named(t, tr[2], false));
        return sql;
    }
    const QString prefix = t.catalog.isEmpty() ? QString() : t.catalog + QLatin1Char('.');
    for (const QString& n : tr)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS ") + prefix + n;
    sql << QStringLiteral("DROP TABLE IF EXISTS ") + table;
    // The rows are the key: a count or a page of one piece reads one range.
    sql << QStringLiteral("CREATE TABLE %1 (userid INTEGER NOT NULL, zi TEXT NOT NULL, %2 INTEGER NOT NULL, "
                          "lie INTEGER NOT NULL, PRIMARY KEY (userid, zi, %2)) WITHOUT ROWID")
               .arg(table, t.key);
    sql << addPieces(t, t.qualified(), false);
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER INSERT ON %3 BEGIN %4; END")
               .arg(prefix, tr[0], t.name, addPieces(t, rowOf(t, QStringLiteral("new")), true));
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER DELETE ON %3 BEGIN %4; END")
               .arg(prefix, tr[1], t.name, removePieces(t, QStringLiteral("old"), true));
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER UPDATE OF %3 ON %4 WHEN %5 BEGIN %6; %7; END")
               .arg(prefix, tr[2], cols, t.name, changed(t, e), removePieces(t, QStringLiteral("old"), true),
                    addPieces(t, rowOf(t, QStringLiteral("new")), true));
    return sql;
}
}
