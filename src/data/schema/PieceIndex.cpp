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

// Every position n of each searched text of the rows of `source` (which
// names the table's account, key and searched columns under alias r), with
// each width w of `widths` that fits there: rows t (userid, key, v the
// lower-cased text, bit its column), n and w, to select from.
QString positionsOf(const Table& t, const QString& source, bool inSqliteTrigger, const QList<int>& widths)
{
    QStringList texts;
    for (int i = 0; i < t.pieceSearch.size(); ++i)
        texts << QStringLiteral("SELECT r.userid, r.%1, lower(r.%2) AS v, %3 AS bit FROM %4 r")
                     .arg(t.key, t.pieceSearch[i])
                     .arg(1 << i)
                     .arg(source);
    QStringList ws;
    for (const int w : widths)
        ws << QStringLiteral("SELECT %1 AS w").arg(w);
    return QStringLiteral("(%1) t JOIN %2 n ON n.n <= length(t.v) JOIN (%3) w ON n.n + w.w - 1 <= length(t.v)")
        .arg(texts.join(QStringLiteral(" UNION ALL ")), named(t, numbersTableName(), inSqliteTrigger),
             ws.join(QStringLiteral(" UNION ALL ")));
}

// The piece rows (userid, zi, key, lie) of the rows of `source`: each
// position gives the piece of one character there and, unless it is the
// last, the piece of two.
QString piecesOf(const Table& t, const QString& source, bool inSqliteTrigger)
{
    return QStringLiteral("SELECT t.userid, substr(t.v, n.n, w.w) AS zi, t.%1, sum(DISTINCT t.bit) AS lie FROM %2 "
                          "GROUP BY t.userid, zi, t.%1")
        .arg(t.key, positionsOf(t, source, inSqliteTrigger, {1, 2}));
}

QList<int> countedWidths()
{
    QList<int> ws;
    for (int w = kCountedShortest; w <= kCountedLongest; ++w)
        ws << w;
    return ws;
}

// The counted pieces (userid, zi, shu) of the rows of `source`: for each
// piece of three or four characters, the number of rows that hold it in any
// searched column, in piece order.
QString countedOf(const Table& t, const QString& source, bool inSqliteTrigger)
{
    return QStringLiteral("SELECT g.userid, g.zi, count(*) AS shu FROM (SELECT DISTINCT t.userid, "
                          "substr(t.v, n.n, w.w) AS zi, t.%1 FROM %2) g GROUP BY g.userid, g.zi ORDER BY g.userid, g.zi")
        .arg(t.key, positionsOf(t, source, inSqliteTrigger, countedWidths()));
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

// Adds the counted pieces of the rows of `source` to their counts. In piece
// order, so that concurrent writers take the count rows in one order.
QString addCounted(const Table& t, const QString& source, bool inSqliteTrigger)
{
    const QString name = pieceCountTableName(t.name);
    return QStringLiteral("INSERT INTO %1 (userid, zi, shu) %2 ON CONFLICT (userid, zi) DO UPDATE SET shu = %3.shu + excluded.shu")
        .arg(named(t, name, inSqliteTrigger), countedOf(t, source, inSqliteTrigger), name);
}

// Takes one row of a trigger off the counts of its pieces. A count may reach
// 0 and stay: the next row with the piece counts on from there.
QString removeCounted(const Table& t, const QString& which, bool inSqliteTrigger)
{
    return QStringLiteral("UPDATE %1 SET shu = shu - 1 WHERE userid = %2.userid AND zi IN (SELECT zi FROM (%3) g)")
        .arg(named(t, pieceCountTableName(t.name), inSqliteTrigger), which,
             countedOf(t, rowOf(t, which), inSqliteTrigger));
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

// Drops the triggers `names` of the table (before the table they fill).
QStringList dropTriggers(const Table& t, Engine e, const QStringList& names)
{
    const QString prefix = t.catalog.isEmpty() ? QString() : t.catalog + QLatin1Char('.');
    QStringList sql;
    for (const QString& n : names)
        sql << (pg(e) ? QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(n, t.qualified())
                      : QStringLiteral("DROP TRIGGER IF EXISTS ") + prefix + n);
    return sql;
}

using RowsStatement = QString (*)(const Table&, const QString&, bool);

// The triggers `names` (after insert, after delete, after a change of the
// searched texts) that keep a table made from the rows: `add` takes rows
// from a source, `remove` one row of a trigger ("old"). On PostgreSQL
// inserts are one step per statement (an import, a generated store);
// deletes and changes go per row.
QStringList createTriggers(const Table& t, Engine e, const QStringList& names, RowsStatement add, RowsStatement remove)
{
    const QString cols = changing(t).join(QStringLiteral(", "));
    const QString newRow = rowOf(t, QStringLiteral("new"));
    QStringList sql;
    if (pg(e)) {
        sql << function(t, names[0], {add(t, QStringLiteral("new_rows"), false)});
        sql << function(t, names[1], {remove(t, QStringLiteral("old"), false)});
        sql << function(t, names[2], {remove(t, QStringLiteral("old"), false), add(t, newRow, false)});
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT "
                              "EXECUTE FUNCTION %3()")
                   .arg(names[0], t.qualified(), named(t, names[0], false));
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
                   .arg(names[1], t.qualified(), named(t, names[1], false));
        sql << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %5()")
                   .arg(names[2], cols, t.qualified(), changed(t, e), named(t, names[2], false));
        return sql;
    }
    const QString prefix = t.catalog.isEmpty() ? QString() : t.catalog + QLatin1Char('.');
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER INSERT ON %3 BEGIN %4; END").arg(prefix, names[0], t.name, add(t, newRow, true));
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER DELETE ON %3 BEGIN %4; END")
               .arg(prefix, names[1], t.name, remove(t, QStringLiteral("old"), true));
    sql << QStringLiteral("CREATE TRIGGER %1%2 AFTER UPDATE OF %3 ON %4 WHEN %5 BEGIN %6; %7; END")
               .arg(prefix, names[2], cols, t.name, changed(t, e), remove(t, QStringLiteral("old"), true),
                    add(t, newRow, true));
    return sql;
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

QString pieceCountTableName(const QString& table) { return table + QStringLiteral("_zishu"); }

QStringList pieceCountTriggers(const QString& table)
{
    const QString n = pieceCountTableName(table);
    return {n + QStringLiteral("_ai"), n + QStringLiteral("_ad"), n + QStringLiteral("_au")};
}

QStringList pieceIndexSql(const Table& t, Engine e)
{
    const QString table = named(t, pieceTableName(t.name), false);
    QStringList sql = dropTriggers(t, e, pieceTriggers(t.name));
    sql << QStringLiteral("DROP TABLE IF EXISTS ") + table;
    if (pg(e)) {
        // The key is built after the fill, in one sorted pass; it carries the
        // column bits so that a count reads the index alone.
        sql << QStringLiteral("CREATE TABLE %1 (userid BIGINT NOT NULL, zi TEXT NOT NULL, %2 BIGINT NOT NULL, "
                              "lie INTEGER NOT NULL)")
                   .arg(table, t.key);
        sql << addPieces(t, t.qualified(), false);
        sql << QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (userid, zi, %2) INCLUDE (lie)").arg(table, t.key);
    } else {
        // The rows are the key: a count or a page of one piece reads one range.
        sql << QStringLiteral("CREATE TABLE %1 (userid INTEGER NOT NULL, zi TEXT NOT NULL, %2 INTEGER NOT NULL, "
                              "lie INTEGER NOT NULL, PRIMARY KEY (userid, zi, %2)) WITHOUT ROWID")
                   .arg(table, t.key);
        sql << addPieces(t, t.qualified(), false);
    }
    return sql + createTriggers(t, e, pieceTriggers(t.name), &addPieces, &removePieces);
}

QStringList pieceCountSql(const Table& t, Engine e)
{
    const QString table = named(t, pieceCountTableName(t.name), false);
    QStringList sql = dropTriggers(t, e, pieceCountTriggers(t.name));
    sql << QStringLiteral("DROP TABLE IF EXISTS ") + table;
    sql << QStringLiteral("CREATE TABLE %1 (userid %2 NOT NULL, zi TEXT NOT NULL, shu %2 NOT NULL, PRIMARY KEY (userid, zi))%3")
               .arg(table, pg(e) ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER"),
                    pg(e) ? QString() : QStringLiteral(" WITHOUT ROWID"));
    sql << QStringLiteral("INSERT INTO %1 (userid, zi, shu) ").arg(table) + countedOf(t, t.qualified(), false);
    return sql + createTriggers(t, e, pieceCountTriggers(t.name), &addCounted, &removeCounted);
}
}
