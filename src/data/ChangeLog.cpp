#include "data/ChangeLog.h"

#include "data/schema/TableDef.h"

namespace changelog {

namespace {
// The triggers of a table, each its own name (PostgreSQL names triggers per
// table): insert, update, delete, truncate.
const QStringList kTriggers{QStringLiteral("mirl_changed_i"), QStringLiteral("mirl_changed_u"), QStringLiteral("mirl_changed_d"),
                            QStringLiteral("mirl_changed_t")};

// The function that logs the rows of an account column `column` (empty: of
// no account). It runs before the row is written, once a transaction, a
// catalog and an account: the trigger's condition passes over the rows of
// the account the transaction logged last in that catalog, which the
// function notes in a setting of the transaction (rolled back with a
// savepoint, as the log row is). An update that moves a row to another
// account logs both. It runs in every posting, once for each catalog the
// posting writes: the setting is noted by an assignment, which PL/pgSQL
// evaluates itself, rather than by a PERFORM, a query of its own; and only
// one call in kPruneProbe, by chance (no pattern of transaction IDs can
// pass it by), looks whether the log is due for pruning.
QString function(const QString& column)
{
    const QString name = column.isEmpty() ? QStringLiteral("none") : column;
    QString account;
    if (column.isEmpty()) {
        account = QStringLiteral("account := %1;").arg(kNoAccount);
    } else {
        account = QStringLiteral(
                      "IF TG_OP = 'DELETE' THEN account := OLD.%1; ELSE account := NEW.%1; "
                      "IF TG_OP = 'UPDATE' THEN IF OLD.%1 IS DISTINCT FROM NEW.%1 THEN "
                      "INSERT INTO %2 (userid, catalog, txid) VALUES (OLD.%1, TG_TABLE_SCHEMA, tx); END IF; END IF; END IF;")
                      .arg(column, kTable);
    }
    return QStringLiteral("CREATE OR REPLACE FUNCTION dian.log_change_%1() RETURNS trigger LANGUAGE plpgsql AS $mirl$ "
                          "DECLARE tx bigint := txid_current(); account bigint; noted text; BEGIN %2 "
                          "INSERT INTO %3 (userid, catalog, txid) VALUES (account, TG_TABLE_SCHEMA, tx); "
                          "noted := set_config('mirl.changed_' || TG_TABLE_SCHEMA, account::text, true); "
                          "IF random() * %4 < 1 THEN PERFORM dian.prune_change_log(tx); END IF; "
                          "IF TG_LEVEL = 'STATEMENT' THEN RETURN NULL; END IF; "
                          "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $mirl$")
        .arg(name, account, kTable)
        .arg(kPruneProbe);
}

// A writer that looks prunes the rows past the kept transactions, one at a
// time (the others go on without waiting), and notes the horizon.
QString pruneFunction()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION dian.prune_change_log(tx bigint) RETURNS void LANGUAGE plpgsql AS $mirl$ "
                          "DECLARE horizon bigint; BEGIN "
                          "SELECT max(txid) INTO horizon FROM %1 WHERE userid = %2; "
                          "IF tx - coalesce(horizon, 0) > %3 AND pg_try_advisory_xact_lock(74630518) THEN "
                          "DELETE FROM %1 WHERE txid < tx - %4; "
                          "INSERT INTO %1 (userid, catalog, txid) VALUES (%2, '', tx - %4); END IF; END $mirl$")
        .arg(kTable)
        .arg(kPruned)
        .arg(kKeptTransactions + kPruneEvery)
        .arg(kKeptTransactions);
}

QStringList triggers(const schema::Table& t)
{
    const QString column = t.account;
    const QString flag = QStringLiteral("current_setting('mirl.changed_%1', true)").arg(t.catalog);
    const QString fn = QStringLiteral("dian.log_change_%1()").arg(column.isEmpty() ? QStringLiteral("none") : column);
    const auto differs = [&](const char* row) {
        return column.isEmpty() ? QStringLiteral("%1 IS DISTINCT FROM '%2'").arg(flag).arg(kNoAccount)
                                : QStringLiteral("%1 IS DISTINCT FROM %2.%3::text").arg(flag, QLatin1String(row), column);
    };
    const QString moved = column.isEmpty() ? QString() : QStringLiteral(" OR OLD.%1 IS DISTINCT FROM NEW.%1").arg(column);
    QStringList sql;
    for (const QString& name : kTriggers)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, t.qualified());
    sql << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION %4")
               .arg(kTriggers[0], t.qualified(), differs("NEW"), fn);
    sql << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW WHEN (%3%4) EXECUTE FUNCTION %5")
               .arg(kTriggers[1], t.qualified(), differs("NEW"), moved, fn);
    sql << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION %4")
               .arg(kTriggers[2], t.qualified(), differs("OLD"), fn);
    // TRUNCATE writes no rows one by one: everyone's.
    sql << QStringLiteral("CREATE TRIGGER %1 BEFORE TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION dian.log_change_none()")
               .arg(kTriggers[3], t.qualified());
    return sql;
}

// An index of the log, made where it is missing. CREATE INDEX IF NOT EXISTS
// locks the table before it looks for the index: a schema step run while
// stores post (--init-db, a tool that makes its tables as it starts) waited
// for every posting that had written the log, and held every later posting
// until then.
QString index(const QString& name, const QString& columns)
{
    return QStringLiteral("DO $mirl$ BEGIN IF to_regclass('dian.%1') IS NULL THEN CREATE INDEX %1 ON %2 (%3); END IF; END $mirl$")
        .arg(name, kTable, columns);
}

QString snapshotFunction(int serverVersion)
{
    // txid_current_snapshot() is the name before PostgreSQL 13.
    return serverVersion >= 130000 ? QStringLiteral("pg_current_snapshot()::text") : QStringLiteral("txid_current_snapshot()::text");
}
}  // namespace

QStringList schemaSql(const QList<schema::Table>& tables, const QStringList& present)
{
    QStringList sql{
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (userid BIGINT NOT NULL, catalog VARCHAR(20) NOT NULL, txid BIGINT NOT NULL)")
            .arg(kTable),
        // A list's account from the snapshot's end on; the prune's horizon.
        index(QStringLiteral("ix_change_log_userid_txid"), QStringLiteral("userid, txid")),
        // The prune; a list that reads every account's rows.
        index(QStringLiteral("ix_change_log_txid"), QStringLiteral("txid")),
        pruneFunction(),
    };
    QStringList columns;
    for (const schema::Table& t : tables)
        if (!columns.contains(t.account))
            columns << t.account;
    if (!columns.contains(QString()))
        columns << QString();
    for (const QString& c : columns)
        sql << function(c);
    for (const schema::Table& t : tables)
        if (!present.contains(t.qualified()))
            sql << triggers(t);
    return sql;
}

QString presentSql()
{
    return QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                          "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE t.tgname IN ('%1') "
                          "GROUP BY n.nspname, c.relname HAVING count(*) = %2")
        .arg(kTriggers.join(QStringLiteral("', '")))
        .arg(kTriggers.size());
}

std::optional<Snapshot> Snapshot::parse(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split(':');
    if (parts.size() != 3)
        return std::nullopt;
    Snapshot s;
    bool ok1 = false, ok2 = false;
    s.xmin = parts[0].toLongLong(&ok1);
    s.xmax = parts[1].toLongLong(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    for (const QByteArray& x : parts[2].split(',')) {
        if (x.isEmpty())
            continue;
        bool ok = false;
        s.running << x.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return s;
}

QString snapshotSql(int serverVersion) { return QStringLiteral("SELECT ") + snapshotFunction(serverVersion); }

QString sinceSql(bool everyAccount, int serverVersion)
{
    const QString ofAccounts = everyAccount ? QString() : QStringLiteral("userid = ANY(CAST(:accounts AS bigint[])) AND ");
    const QString inCatalogs = QStringLiteral(" AND catalog = ANY(CAST(:catalogs AS text[]))");
    // Each its own range of an index: begun since, and running then.
    return QStringLiteral("SELECT %1, EXISTS (SELECT 1 FROM %2 WHERE %3txid >= CAST(:xmax AS bigint)%4) "
                          "OR EXISTS (SELECT 1 FROM %2 WHERE %3txid = ANY(CAST(:running AS bigint[]))%4) "
                          "OR EXISTS (SELECT 1 FROM %2 WHERE userid = %5 AND txid > CAST(:xmin AS bigint))")
        .arg(snapshotFunction(serverVersion), kTable, ofAccounts, inCatalogs)
        .arg(kPruned);
}

QString arrayText(const QList<qint64>& values)
{
    QStringList parts;
    for (const qint64 v : values)
        parts << QString::number(v);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString arrayText(const QStringList& values)
{
    // Catalog names: letters only, no quoting needed.
    return QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace changelog
